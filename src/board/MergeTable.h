// The merge power table: for each power, the element template and the effect shown when a merge
// makes that power.
#pragma once

#include <vector>

#include "engine/asset.h"
#include "engine/game_object.h"

class MergeTable : public engine::Asset {
  public:
    struct MergeObjects {
        static void Reflect(engine::StructBuilder<MergeObjects>& b);

        int power = 0;
        engine::Handle<engine::GameObject> ball;         // the element template for this power
        engine::Handle<engine::GameObject> mergeEffect;  // may be none
    };

    static void Reflect(engine::TypeBuilder<MergeTable>& t);

    std::vector<MergeObjects> mergeObjects;

    // The first row of this power, or nullptr. Later rows of the same power are never used.
    const MergeObjects* RowFor(int power) const;
    // The index of that row, or -1.
    int IndexOf(int power) const;
};
