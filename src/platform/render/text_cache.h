// Labels rendered with SDL2_ttf, cached per string, pixel size, wrap width and weight, and placed
// together on shared atlas textures so that a run of labels draws from one texture. Each label's
// pixels hold the glyph coverage in red and a dark outline's coverage in green.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/shelf_packer.h"

namespace engine {
class Log;
}

namespace platform {

struct TextTexture {
    unsigned texture = 0;  // the atlas page; 0: nothing to draw (empty text or no font)
    int width = 0;         // pixels
    int height = 0;
    int outline = 0;  // pixels of outline on each side, included in width and height
    // Where the label lies on the page, in texture coordinates: left, top row, right, bottom row.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class TextCache {
  public:
    // budget: labels kept before unused ones are dropped; pageSize: atlas pages' width and height.
    explicit TextCache(std::size_t budget = 512, int pageSize = 2048)
        : budget_(budget), packer_(pageSize) {}
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens SDL_ttf and finds the font; with no font every label is skipped (logged once).
    bool init(engine::Log& log);
    // The texture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at newlines).
    // Valid until the next endFrame(), which may drop or move it.
    const TextTexture& get(const std::string& text, int pixelSize, int wrapWidth, bool bold);
    // Drops labels unused for a while once the cache grows past its budget, and packs the atlas
    // again when it had to open a page since the last packing.
    void endFrame();
    std::size_t size() const { return entries_.size(); }
    std::size_t pages() const { return pages_.size(); }

  private:
    // A label's pixels with a one-pixel border repeating its edge, so that filtering at the edge
    // reads what a texture of its own would give and never a neighbour on the page.
    struct Bitmap {
        int width = 0, height = 0, outline = 0;  // of the label, without the border
        std::vector<unsigned char> rg;           // (width + 2) x (height + 2), two bytes each
    };
    struct Entry {
        TextTexture tex;
        Bitmap bitmap;
        std::uint64_t lastUsed = 0;
    };
    struct Fonts {
        void* fill = nullptr;
        void* outline = nullptr;
    };
    Fonts& fonts(int pixelSize, bool bold);
    Bitmap render(const std::string& text, int pixelSize, int wrapWidth, bool bold);
    void place(Entry& e);
    void dropUnused();
    void repack();

    std::string regularPath_, boldPath_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, Fonts> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::size_t budget_;
    ShelfPacker packer_;
    struct Page {
        unsigned texture = 0;
        int size = 0;
    };
    std::vector<Page> pages_;  // one texture per packer page
    bool grew_ = false;
    std::uint64_t frame_ = 0;
    TextTexture none_;
};

}  // namespace platform
