// Layer names: the built-in table and reading a designer's table.
#include "engine/scene/layer_table.h"

#include <set>

namespace engine {

// Starts with five built-in names and every mask full, so until read() succeeds with another table
// every layer pairs with every other.
LayerTable::LayerTable()
    : byName_{
          {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}} {
    masks_.fill(~0u);
}

// Masks start as all ones and readCollisions only clears bits, so one mask with any other value
// means some pair is kept apart.
bool LayerTable::restrictsCollisions() const {
    for (std::uint32_t m : masks_)
        if (m != ~0u) return true;
    return false;
}

// Looks names up in `table`, the one being read, because byName_ still holds the previous names.
// On error `masks` may be partly filled, so read() passes a local one.
std::string LayerTable::readCollisions(const nlohmann::json& doc,
                                       const std::map<std::string, int>& table,
                                       Masks& masks) const {
    masks.fill(~0u);
    if (!doc.contains("collisions")) return {};
    const nlohmann::json& lists = doc["collisions"];
    if (!lists.is_object())
        return "collisions: expected an object {\"Layer\": [\"Layer it pairs with\", ...]}";
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        const std::string where = "collisions." + it.key();
        const auto self = table.find(it.key());
        if (self == table.end()) return where + ": no layer of that name in \"layers\"";
        if (!it.value().is_array()) return where + ": expected a list of layer names";
        // An empty list leaves this at 0, and the layer then pairs with nothing, itself included.
        std::uint32_t sees = 0;
        for (std::size_t i = 0; i < it.value().size(); ++i) {
            const nlohmann::json& name = it.value()[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!name.is_string()) return at + ": expected a layer name";
            const auto other = table.find(name.get<std::string>());
            if (other == table.end())
                return at + ": no layer named \"" + name.get<std::string>() + "\" in \"layers\"";
            // read() lets only 0 to 31 into the table, so the shift stays within 32 bits.
            sees |= 1u << other->second;
        }
        // Symmetric: the listed layer keeps apart from every layer it does not list, both ways.
        const int a = self->second;
        // With Wall = 12 listing only Enemy = 11, `sees` is 1 << 11. Wall's mask loses every bit
        // but 11, and every layer except 11 loses bit 12. Bits are only ever cleared, so the order
        // of the lists does not matter.
        for (int b = 0; b < kLayerCount; ++b)
            if (!((sees >> b) & 1u)) {
                masks[static_cast<std::size_t>(a)] &= ~(1u << b);
                masks[static_cast<std::size_t>(b)] &= ~(1u << a);
            }
    }
    return {};
}

std::string LayerTable::read(const nlohmann::json& doc) {
    if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object())
        return "layers: expected an object {\"layers\": {\"Name\": number, ...}}";
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "collisions") return it.key() + ": unknown key";
    std::map<std::string, int> table;
    std::map<int, std::string> taken;
    for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
        const std::string where = "layers." + it.key();
        if (it.key().empty()) return where + ": expected a layer name";
        if (!it.value().is_number_integer()) return where + ": expected a layer number 0 to 31";
        // Read wide and range-checked before narrowing: 4294967296 must be refused here, not turn
        // into layer 0 as an int.
        const auto n = it.value().get<long long>();
        if (n < 0 || n >= kLayerCount) return where + ": expected a layer number 0 to 31";
        // One name for each number, so that name() has a single answer.
        if (auto t = taken.find(static_cast<int>(n)); t != taken.end())
            return where + ": layer " + std::to_string(n) + " is already named \"" + t->second +
                   "\"";
        taken[static_cast<int>(n)] = it.key();
        table[it.key()] = static_cast<int>(n);
    }
    if (!table.count("Default")) return "layers: expected a \"Default\" layer";
    Masks masks;
    if (std::string error = readCollisions(doc, table, masks); !error.empty()) return error;
    // The members change only after every check has passed, which is what keeps the old table on
    // error.
    byName_ = std::move(table);
    masks_ = masks;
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
