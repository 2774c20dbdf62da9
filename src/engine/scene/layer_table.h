// Layer names: the table that maps the names scene files use to the engine's layer numbers, and
// which layers' colliders pair. The table is data (assets/layers.json) so that designers can add
// layers and keep pairs that can never matter from being made:
//   {"layers": {"Default": 0, "UI": 5, "Cell": 8, "Enemy": 11, "Wall": 12},
//    "collisions": {"Wall": ["Enemy"]}}
// A layer listed under "collisions" pairs only with the layers in its list (itself included only
// when listed); a pair of layers pairs when neither one's list leaves the other out. Layers not
// listed pair with every layer.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class LayerTable {
  public:
    static constexpr int kLayerCount = 32;

    // The engine's own layers, used when a folder of assets has no table.
    LayerTable();

    // Replaces the table with the one `doc` describes; answers an error text (empty when fine),
    // leaving the table as it was on error.
    std::string read(const nlohmann::json& doc);

    std::optional<int> number(const std::string& name) const;
    // The name of layer `number`, or the number as text when it has none.
    std::string name(int number) const;
    const std::map<std::string, int>& all() const { return byName_; }
    // Bit b of [a]: layers a and b pair.
    using Masks = std::array<std::uint32_t, kLayerCount>;
    const Masks& collisionMasks() const { return masks_; }
    // Whether any pair of layers is kept apart.
    bool restrictsCollisions() const;

  private:
    std::string readCollisions(const nlohmann::json& doc, const std::map<std::string, int>& table,
                               Masks& masks) const;

    std::map<std::string, int> byName_;
    Masks masks_;
};

}  // namespace engine
