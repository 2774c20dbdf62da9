// TextCache: SDL_ttf rendering into RG textures, with an outline pass.
#include "platform/render/text_cache.h"

#include <algorithm>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include "engine/log.h"
#include "platform/render/font_locator.h"

namespace platform {

namespace {
// Turns label strings into two-channel textures and keeps them for reuse. get() builds a key,
// calls render() on a miss and stamps the entry with the frame counter; endFrame() advances that
// counter and evicts by it. render() takes a pair of font handles from fonts(), draws the string
// once with each, merges the two alpha channels into one buffer and uploads it. get() yields only
// the empty texture until init() has succeeded, and the GL context must be current wherever
// textures are made or deleted.
constexpr std::size_t kBudget = 512;
// Larger requests are clamped before the key is built, so sizes 600 and 900 share one 480 texture.
constexpr int kMaxPixelSize = 480;
}  // namespace

TextCache::~TextCache() {
    for (auto& [key, e] : entries_)
        if (e.tex.texture) glDeleteTextures(1, &e.tex.texture);
    // Fonts have to be closed while SDL_ttf is still running, hence before TTF_Quit.
    for (auto& [key, f] : fonts_) {
        if (f.fill) TTF_CloseFont(static_cast<TTF_Font*>(f.fill));
        if (f.outline) TTF_CloseFont(static_cast<TTF_Font*>(f.outline));
    }
    if (ttfInit_) TTF_Quit();
}

bool TextCache::init(engine::Log& log) {
    regularPath_ = findFontFile(false);
    boldPath_ = findFontFile(true);
    // One weight stands in for the other when only one is found. After these two lines the paths
    // are both set or both empty, so testing one is enough.
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (regularPath_.empty()) regularPath_ = boldPath_;
    if (regularPath_.empty()) {
        log.warning("no font found (install fonts-dejavu-core); labels are not drawn");
        return false;
    }
    if (TTF_Init() != 0) {
        log.warningf("SDL_ttf did not start ({}); labels are not drawn", TTF_GetError());
        regularPath_.clear();
        boldPath_.clear();
        return false;
    }
    ttfInit_ = true;
    return true;
}

// Opens the pair of handles on first use of a size and weight. The returned reference survives
// later insertions because std::map nodes do not move.
TextCache::Fonts& TextCache::fonts(int pixelSize, bool bold) {
    auto& f = fonts_[{pixelSize, bold}];
    if (!f.fill) {
        const std::string& path = bold ? boldPath_ : regularPath_;
        f.fill = TTF_OpenFont(path.c_str(), pixelSize);
        f.outline = TTF_OpenFont(path.c_str(), pixelSize);
        // The outline is a setting of the font handle, so the fill needs a handle of its own. Its
        // width is a rounded eleventh of the size, at least 1: size 30 gives 35 / 11 = 3, size 5
        // gives 0 and is raised to 1.
        if (f.outline)
            TTF_SetFontOutline(static_cast<TTF_Font*>(f.outline),
                               std::max(1, (pixelSize + 5) / 11));
        for (void* font : {f.fill, f.outline})
            if (font)
                TTF_SetFontWrappedAlign(static_cast<TTF_Font*>(font), TTF_WRAPPED_ALIGN_CENTER);
    }
    return f;
}

const TextTexture& TextCache::get(const std::string& text, int pixelSize, int wrapWidth,
                                  bool bold) {
    if (text.empty() || !ttfInit_ || pixelSize <= 0) return none_;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    std::string key = text;
    // The separator keeps text and size apart: without it "A1" at size 2 and "A" at size 12 would
    // both begin "A12:".
    key += '\x1f';
    key += std::to_string(pixelSize) + ':' + std::to_string(wrapWidth) + (bold ? "b" : "r");
    auto it = entries_.find(key);
    // A failed render is cached too, as an entry with texture 0, so it is not retried on each
    // call.
    if (it == entries_.end())
        it = entries_.emplace(key, Entry{render(text, pixelSize, wrapWidth, bold), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.tex;
}

void TextCache::endFrame() {
    ++frame_;
    // The budget counts entries and only starts the sweep; if all of them were used recently, the
    // cache stays above it.
    if (entries_.size() <= kBudget) return;
    // Keep what the last two frames drew; labels that change every frame (timers, counters)
    // would otherwise push out the whole HUD.
    for (auto it = entries_.begin(); it != entries_.end();) {
        // frame_ is already advanced here. A label last used in frame 10 survives the ends of
        // frames 10 and 11 and goes at the end of 12, when 12 < 13. Adding on the left avoids
        // unsigned wraparound in the first frames.
        if (it->second.lastUsed + 2 < frame_) {
            if (it->second.tex.texture) glDeleteTextures(1, &it->second.tex.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

TextTexture TextCache::render(const std::string& text, int pixelSize, int wrapWidth, bool bold) {
    TextTexture out;
    Fonts& f = fonts(pixelSize, bold);
    auto* fill = static_cast<TTF_Font*>(f.fill);
    auto* outlineFont = static_cast<TTF_Font*>(f.outline);
    if (!fill) return out;
    const SDL_Color white{255, 255, 255, 255};
    const auto wrap = static_cast<Uint32>(std::max(wrapWidth, 0));
    SDL_Surface* a = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), white, wrap);
    SDL_Surface* b = outlineFont
                         ? TTF_RenderUTF8_Blended_Wrapped(outlineFont, text.c_str(), white, wrap)
                         : nullptr;
    if (!a) {
        if (b) SDL_FreeSurface(b);
        return out;
    }
    // RGBA32 fixes the byte order in memory, so alpha is byte 3 of each pixel on any machine.
    SDL_Surface* fa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* fb = b ? SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    if (!fa) {
        if (fb) SDL_FreeSurface(fb);
        return out;
    }
    const int o = outlineFont ? TTF_GetFontOutline(outlineFont) : 0;
    // The outlined image is larger by o on each side: a fill 40 wide with o = 3 needs at least 46.
    const int w = fb ? std::max(fb->w, fa->w + 2 * o) : fa->w;
    const int h = fb ? std::max(fb->h, fa->h + 2 * o) : fa->h;
    std::vector<unsigned char> rg(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 2, 0);
    auto alphaAt = [](SDL_Surface* s, int x, int y) -> unsigned char {
        // The fill is sampled at shifted coordinates that fall outside it along the border; those
        // count as uncovered.
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
        return static_cast<const unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* px = &rg[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(x)) *
                           2];
            px[0] = alphaAt(fa, x - o, y - o);
            // Green is never below red, so the outline's coverage also includes the glyph itself.
            px[1] = fb ? std::max(alphaAt(fb, x, y), px[0]) : px[0];
        }
    SDL_FreeSurface(fa);
    if (fb) SDL_FreeSurface(fb);

    glGenTextures(1, &out.texture);
    glBindTexture(GL_TEXTURE_2D, out.texture);
    // Rows are packed at 2 bytes per pixel. With the default alignment of 4, a width of 45 (90
    // bytes) would be read as 92 per row, skewing the image and overrunning the buffer.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, w, h, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // No mipmaps are uploaded, and the default minifying filter would need them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    out.width = w;
    out.height = h;
    out.outline = o;
    return out;
}

}  // namespace platform
