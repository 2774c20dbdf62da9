// Layer names: the table that maps the names scene files use to the engine's layer numbers.
// The table is data (assets/layers.json) so that designers can add layers:
//   {"layers": {"Default": 0, "UI": 5, "Cell": 8, "Enemy": 11}}
#pragma once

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

  private:
    std::map<std::string, int> byName_;
};

}  // namespace engine
