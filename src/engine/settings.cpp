// Stored settings: a small typed JSON file, read leniently and written atomically.
#include "engine/settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/file_write.h"
#include "engine/log.h"

namespace engine {

void Settings::open(std::filesystem::path file, Log& log) {
    file_ = std::move(file);
    values_.clear();
    dirty_ = false;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // a first run: nothing stored yet
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    auto corrupt = [&](const std::string& why) {
        log.warningf("stored settings in {} are unreadable ({}); starting with none", file_.string(),
                     why);
        values_.clear();
    };
    if (text.empty()) return corrupt("empty file");
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return corrupt("not a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object() || !v.contains("type") || !v.contains("value"))
            return corrupt("entry " + it.key() + " has no type and value");
        const auto& type = v["type"];
        const auto& value = v["value"];
        if (type == "int" && value.is_number_integer()) values_[it.key()] = value.get<int>();
        else if (type == "float" && value.is_number()) values_[it.key()] = value.get<float>();
        else if (type == "string" && value.is_string()) values_[it.key()] = value.get<std::string>();
        else return corrupt("entry " + it.key() + " has a bad value");
    }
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
        if (auto* i = std::get_if<int>(&value)) j[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value)) j[key] = {{"type", "float"}, {"value", *f}};
        else j[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::string error = writeFileAtomically(file_, j.dump(2) + "\n");
    if (!error.empty()) {
        log.errorf("cannot store the settings: {}", error);
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
