// Stored settings: a small typed JSON file, read leniently and written atomically.
#include "engine/settings.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/file_write.h"
#include "engine/log.h"

namespace engine {

namespace {

// Far above what a game's settings need, far below what could hurt.
constexpr std::uintmax_t kMostSettingsBytes = 1u << 20;

}  // namespace

void Settings::open(std::filesystem::path file, Log& log) {
    namespace fs = std::filesystem;
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    keepDamaged_ = false;
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    if (!fs::exists(status)) return;  // a first run: nothing stored yet
    auto damaged = [&](const std::string& why) {
        log.warningf("stored settings in {} are unreadable ({}); starting with none",
                     file_.string(), why);
        values_.clear();
        keepDamaged_ = fs::is_regular_file(status);
    };
    // A pipe or a device would block the game for good.
    if (!fs::is_regular_file(status)) return damaged("not a regular file");
    if (fs::file_size(file_, ec) > kMostSettingsBytes || ec)
        return damaged("larger than " + std::to_string(kMostSettingsBytes) + " bytes");
    std::ifstream in(file_, std::ios::binary);
    if (!in) return damaged("cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    if (text.empty()) return damaged("empty file");
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return damaged("not a JSON object");
    // Each entry stands on its own: one bad value costs that setting, never the others.
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::string why;
        if (auto value = readEntry(it.value(), why)) {
            values_[it.key()] = std::move(*value);
        } else {
            log.warningf("stored setting \"{}\" in {} is dropped: {}", it.key(), file_.string(),
                         why);
            keepDamaged_ = true;
        }
    }
}

std::optional<Settings::Value> Settings::readEntry(const nlohmann::json& v, std::string& why) {
    if (!v.is_object() || !v.contains("type") || !v.contains("value")) {
        why = "no type and value";
        return std::nullopt;
    }
    const auto& type = v["type"];
    const auto& value = v["value"];
    if (type == "int") {
        // Out of 32-bit range is refused, not wrapped round to another number.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX})
            return Value(static_cast<int>(value.get<std::uint64_t>()));
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX)
            return Value(static_cast<int>(value.get<std::int64_t>()));
        why = "expected a 32-bit whole number";
    } else if (type == "float") {
        if (value.is_number() && std::abs(value.get<double>()) <= FLT_MAX)
            return Value(static_cast<float>(value.get<double>()));
        why = "expected a finite number that fits a float";
    } else if (type == "string") {
        if (value.is_string()) return Value(value.get<std::string>());
        why = "expected a string";
    } else {
        why = "unknown type";
    }
    return std::nullopt;
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float Settings::getFloat(const std::string& key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string Settings::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void Settings::set(const std::string& key, Value v) {
    // JSON has no infinity: written, it would come back as null. A non-finite float is refused
    // here, so the file always reads back as it was stored.
    if (const float* f = std::get_if<float>(&v); f && !std::isfinite(*f)) return;
    values_[key] = std::move(v);
    dirty_ = true;
}

void Settings::deleteKey(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Settings::deleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

bool Settings::flush(Log& log) {
    if (!dirty_ || file_.empty()) return true;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            j[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            j[key] = {{"type", "float"}, {"value", *f}};
        else
            j[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    if (keepDamaged_) {
        // The first replacement of a damaged file keeps it beside the new one, for whoever
        // wants to see what was lost.
        std::filesystem::path bad = file_;
        bad += ".bad";
        std::error_code copied;
        std::filesystem::copy_file(file_, bad, std::filesystem::copy_options::overwrite_existing,
                                   copied);
        if (copied)
            log.warningf("cannot keep the damaged settings as {}: {}", bad.string(),
                         copied.message());
        keepDamaged_ = false;
    }
    std::string error = writeFileAtomically(file_, j.dump(2) + "\n");
    if (!error.empty()) {
        log.errorf("cannot store the settings: {}", error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
