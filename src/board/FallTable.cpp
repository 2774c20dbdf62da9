// Registration and lookups of the weapon power table.
#include "board/FallTable.h"

HOLDFAST_REGISTER_ASSET(FallTable);

void FallTable::FallObjects::Reflect(engine::StructBuilder<FallObjects>& b) {
    b.field("power", &FallObjects::power).field("ball", &FallObjects::ball);
}

void FallTable::Reflect(engine::TypeBuilder<FallTable>& t) {
    t.field("fallObjects", &FallTable::fallObjects);
}

// Searches in table order. The pointer leads into fallObjects, so it holds only until that vector
// changes; a power without a row gives nullptr, which callers must test.
const FallTable::FallObjects* FallTable::RowFor(int power) const {
    for (const FallObjects& row : fallObjects)
        if (row.power == power) return &row;
    return nullptr;
}
