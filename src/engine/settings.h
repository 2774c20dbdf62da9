// Stored settings: integers, floats and strings under string keys, kept in a file of the data
// folder and written safely (temporary file, flush, rename), so a crash leaves the old or the new.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

namespace engine {

class Log;

class Settings {
  public:
    using Value = std::variant<int, float, std::string>;

    // Reads `file` if it exists; a missing, empty or corrupt file gives an empty store and,
    // for the latter two, a warning in `log`. Each entry is read on its own: a bad one is
    // dropped with a warning and the rest kept. Only a regular file of at most 1 MiB is read.
    // A damaged file is kept as `file`.bad when the store first replaces it.
    void open(std::filesystem::path file, Log& log);

    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0) const;
    std::string getString(const std::string& key, const std::string& fallback = "") const;
    void setInt(const std::string& key, int v) { set(key, v); }
    void setFloat(const std::string& key, float v) { set(key, v); }
    void setString(const std::string& key, std::string v) { set(key, std::move(v)); }
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteKey(const std::string& key);
    void deleteAll();
    const std::map<std::string, Value>& all() const { return values_; }

    // Writes the store if it changed since the last write. Answers false (and logs) on failure.
    bool flush(Log& log);

  private:
    // A float that is not finite is not stored (the file could not hold it).
    void set(const std::string& key, Value v);
    static std::optional<Value> readEntry(const nlohmann::json& entry, std::string& why);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    bool keepDamaged_ = false;  // the file on disk lost something when read
};

}  // namespace engine
