// Label textures rendered with SDL2_ttf, cached per string, pixel size, wrap width and weight.
// Each texture holds the glyph coverage in red and a dark outline's coverage in green.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace engine {
class Log;
}

namespace platform {

struct TextTexture {
    unsigned texture = 0;  // 0: nothing to draw (empty text or no font)
    int width = 0;         // pixels
    int height = 0;
    int outline = 0;  // pixels of outline on each side, included in width and height
};

class TextCache {
  public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Opens SDL_ttf and finds the font; with no font every label is skipped (logged once).
    bool init(engine::Log& log);
    // The texture of `text` at `pixelSize`, wrapped at `wrapWidth` pixels (0: only at newlines).
    // Valid until the next endFrame() that evicts it.
    const TextTexture& get(const std::string& text, int pixelSize, int wrapWidth, bool bold);
    // Drops textures unused for a while once the cache grows past its budget.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        TextTexture tex;
        std::uint64_t lastUsed = 0;
    };
    struct Fonts {
        void* fill = nullptr;
        void* outline = nullptr;
    };
    Fonts& fonts(int pixelSize, bool bold);
    TextTexture render(const std::string& text, int pixelSize, int wrapWidth, bool bold);

    std::string regularPath_, boldPath_;
    bool ttfInit_ = false;
    std::map<std::pair<int, bool>, Fonts> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::uint64_t frame_ = 0;
    TextTexture none_;
};

}  // namespace platform
