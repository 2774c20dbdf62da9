// The weapon power table: for each power, the weapon a soldier holds while armed with it.
#pragma once

#include <vector>

#include "engine/asset.h"
#include "engine/game_object.h"

class FallTable : public engine::Asset {
  public:
    struct FallObjects {
        static void Reflect(engine::StructBuilder<FallObjects>& b);

        int power = 0;
        engine::Handle<engine::GameObject> ball;  // the weapon template for this power
    };

    static void Reflect(engine::TypeBuilder<FallTable>& t);

    std::vector<FallObjects> fallObjects;

    // The first row of this power, or nullptr. Later rows of the same power are never used.
    const FallObjects* RowFor(int power) const;
};
