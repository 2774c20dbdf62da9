// ShelfPacker: best-fitting shelf first, then a new shelf, then a new page.
#include "platform/render/shelf_packer.h"

#include <algorithm>

namespace platform {

ShelfSlot ShelfPacker::place(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        Page& page = pages_[p];
        // The lowest shelf that fits, unless it would waste more than half the rectangle's height.
        Shelf* best = nullptr;
        for (Shelf& s : page.shelves)
            if (s.height >= h && s.height - h <= h / 2 + 2 && s.used + w <= page.size &&
                (!best || s.height < best->height))
                best = &s;
        if (!best && page.top + h <= page.size && w <= page.size) {
            page.shelves.push_back({page.top, h, 0});
            page.top += h;
            best = &page.shelves.back();
        }
        if (best) {
            const ShelfSlot slot{static_cast<int>(p), best->used, best->y};
            best->used += w;
            return slot;
        }
    }
    Page page;
    page.size = std::max({pageSize_, w, h});
    page.shelves.push_back({0, h, w});
    page.top = h;
    pages_.push_back(std::move(page));
    return {static_cast<int>(pages_.size()) - 1, 0, 0};
}

}  // namespace platform
