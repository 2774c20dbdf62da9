// Stored settings: integers, floats and strings under string keys, kept in a file of the data
// folder and written safely (temporary file, flush, rename), so a crash leaves the old or the new.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Log;

class Settings {
public:
    using Value = std::variant<int, float, std::string>;

    // Reads `file` if it exists; a missing, empty or corrupt file gives an empty store and,
    // for the latter two, a warning in `log`.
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
    void set(const std::string& key, Value v);

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace engine
