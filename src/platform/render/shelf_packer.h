// Places rectangles on square pages in shelves: rows as tall as their tallest rectangle, filled
// left to right. Nothing is freed on its own; clear() and placing again packs what is still wanted.
#pragma once

#include <vector>

namespace platform {

struct ShelfSlot {
    int page = 0;
    int x = 0, y = 0;  // top-left corner, in pixels of the page
};

class ShelfPacker {
  public:
    explicit ShelfPacker(int pageSize) : pageSize_(pageSize) {}

    // Room for a w x h rectangle, on a new page when no page has it. A rectangle larger than the
    // page size gets a page of its own, as large as it.
    ShelfSlot place(int w, int h);
    // Forgets every placement and every page.
    void clear() { pages_.clear(); }
    int pages() const { return static_cast<int>(pages_.size()); }
    int pageSize(int page) const { return pages_[static_cast<std::size_t>(page)].size; }

  private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    struct Page {
        int size = 0, top = 0;  // top: the first row no shelf holds
        std::vector<Shelf> shelves;
    };
    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace platform
