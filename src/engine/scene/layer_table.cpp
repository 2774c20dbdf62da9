// Layer names: the built-in table and reading a designer's table.
#include "engine/scene/layer_table.h"

#include <set>

namespace engine {

LayerTable::LayerTable()
    : byName_{
          {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}} {}

std::string LayerTable::read(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
        return "layers: expected an object {\"layers\": {\"Name\": number, ...}}";
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers") return it.key() + ": unknown key";
    std::map<std::string, int> table;
    std::map<int, std::string> taken;
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        const std::string where = "layers." + it.key();
        if (it.key().empty()) return where + ": expected a layer name";
        if (!it.value().is_number_integer()) return where + ": expected a layer number 0 to 31";
        const auto n = it.value().get<long long>();
        if (n < 0 || n >= kLayerCount) return where + ": expected a layer number 0 to 31";
        if (auto t = taken.find(static_cast<int>(n)); t != taken.end())
            return where + ": layer " + std::to_string(n) + " is already named \"" + t->second +
                   "\"";
        taken[static_cast<int>(n)] = it.key();
        table[it.key()] = static_cast<int>(n);
    }
    if (!table.count("Default")) return "layers: expected a \"Default\" layer";
    byName_ = std::move(table);
    return {};
}

std::optional<int> LayerTable::number(const std::string& name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    return std::nullopt;
}

std::string LayerTable::name(int number) const {
    for (const auto& [n, k] : byName_)
        if (k == number) return n;
    return std::to_string(number);
}

}  // namespace engine
