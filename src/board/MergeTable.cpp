// Registration and lookups of the merge power table.
#include "board/MergeTable.h"

// Maps a power to its row in the merge table by a linear search, which both the board's purchases
// and restores and the merge routine rely on.
HOLDFAST_REGISTER_ASSET(MergeTable);

void MergeTable::MergeObjects::Reflect(engine::StructBuilder<MergeObjects>& b) {
    b.field("power", &MergeObjects::power)
        .field("ball", &MergeObjects::ball)
        .field("mergeEffect", &MergeObjects::mergeEffect);
}

void MergeTable::Reflect(engine::TypeBuilder<MergeTable>& t) {
    t.field("mergeObjects", &MergeTable::mergeObjects);
}

// Rows need no order and powers may have gaps: with powers 1, 2 and 4, asking for 4 gives 2 and
// asking for 3 gives -1.
int MergeTable::IndexOf(int power) const {
    for (std::size_t i = 0; i < mergeObjects.size(); ++i)
        if (mergeObjects[i].power == power) return static_cast<int>(i);
    return -1;
}

const MergeTable::MergeObjects* MergeTable::RowFor(int power) const {
    const int i = IndexOf(power);
    // The pointer refers into the vector and is valid only until its rows change.
    return i < 0 ? nullptr : &mergeObjects[static_cast<std::size_t>(i)];
}
