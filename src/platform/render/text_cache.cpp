// TextCache: SDL_ttf rendering into RG atlas pages, with an outline pass.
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
// Turns strings into glyph and outline coverage on shared atlas textures and hands out their
// coordinates. A first request goes through get, which renders the label on the CPU, keeps the
// bitmap in its entry and places it on a page; later requests find the entry and only refresh its
// frame stamp. Work that moves or drops labels waits for endFrame, so coordinates handed out
// during a frame stay good until it ends. Successful init must come first, and placing or
// repacking needs a current GL context.
constexpr int kMaxPixelSize = 480;
}  // namespace

// Fonts must be closed before TTF_Quit. If init did not succeed, no page or font was ever made and
// nothing is released here.
TextCache::~TextCache() {
    for (Page& p : pages_) glDeleteTextures(1, &p.texture);
    for (auto& [key, f] : fonts_) {
        if (f.fill) TTF_CloseFont(static_cast<TTF_Font*>(f.fill));
        if (f.outline) TTF_CloseFont(static_cast<TTF_Font*>(f.outline));
    }
    if (ttfInit_) TTF_Quit();
}

bool TextCache::init(engine::Log& log) {
    regularPath_ = findFontFile(false);
    boldPath_ = findFontFile(true);
    // Either weight stands in for the other, so after these two lines an empty regular path means
    // that neither was found.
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
    // Set only on success: get answers the empty label without it, and the destructor calls
    // TTF_Quit only with it.
    ttfInit_ = true;
    return true;
}

TextCache::Fonts& TextCache::fonts(int pixelSize, bool bold) {
    auto& f = fonts_[{pixelSize, bold}];
    if (!f.fill) {
        const std::string& path = bold ? boldPath_ : regularPath_;
        f.fill = TTF_OpenFont(path.c_str(), pixelSize);
        f.outline = TTF_OpenFont(path.c_str(), pixelSize);
        // The outline grows with the size but is at least one pixel: size 10 gives 1, size 22
        // gives 27 / 11 = 2.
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
    // Clamped before the key is built, so requests for 480 and 600 share one entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    std::string key = text;
    key += '\x1f';
    // For "Hi" at size 20, wrap 0, bold, the key ends in 20:0b after the separator.
    key += std::to_string(pixelSize) + ':' + std::to_string(wrapWidth) + (bold ? "b" : "r");
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // The entry stays even when rendering yields nothing, with texture 0, so a failing label
        // is not rendered again each frame.
        it = entries_.emplace(key, Entry{}).first;
        it->second.bitmap = render(text, pixelSize, wrapWidth, bold);
        if (!it->second.bitmap.rg.empty()) place(it->second);
    }
    it->second.lastUsed = frame_;
    return it->second.tex;
}

void TextCache::endFrame() {
    ++frame_;
    if (entries_.size() > budget_) dropUnused();
    if (grew_) repack();
}

// A label last drawn in frame 10 survives while frame_ is at most 12 and goes when it reaches 13.
void TextCache::dropUnused() {
    // Keep what the last two frames drew; labels that change every frame (timers, counters)
    // would otherwise push out the whole HUD. Their room on the page comes back at the next
    // packing.
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed + 2 < frame_; });
}

// The kept bitmaps are uploaded again without rendering text. The pointers in order stay valid
// because the map is not changed after dropUnused.
void TextCache::repack() {
    dropUnused();
    std::vector<Entry*> order;
    order.reserve(entries_.size());
    for (auto& [key, e] : entries_)
        if (!e.bitmap.rg.empty()) order.push_back(&e);
    // Tallest first fills the shelves best; the width breaks ties so the layout is the same
    // whatever order the map holds them in.
    std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
        if (a->bitmap.height != b->bitmap.height) return a->bitmap.height > b->bitmap.height;
        if (a->bitmap.width != b->bitmap.width) return a->bitmap.width > b->bitmap.width;
        return a->bitmap.rg < b->bitmap.rg;
    });
    packer_.clear();
    for (Entry* e : order) place(*e);
    grew_ = false;  // placing from empty opens the pages it needs; that is no growth to pack
    // Surplus pages are at the back. One page is kept even when no label is left, so the next
    // label does not count as growth.
    while (static_cast<int>(pages_.size()) > std::max(packer_.pages(), 1)) {
        glDeleteTextures(1, &pages_.back().texture);
        pages_.pop_back();
    }
}

void TextCache::place(Entry& e) {
    const Bitmap& b = e.bitmap;
    const int w = b.width + 2, h = b.height + 2;
    const ShelfSlot slot = packer_.place(w, h);
    const auto page = static_cast<std::size_t>(slot.page);
    const int size = packer_.pageSize(slot.page);
    if (page >= pages_.size()) {
        // The very first page is not growth; a later one asks endFrame for a repack.
        if (!pages_.empty()) grew_ = true;
        pages_.resize(page + 1);
    }
    Page& p = pages_[page];
    // A new page has size 0 and so gets its texture here; one whose packer size changed gets a new
    // texture.
    if (p.size != size) {
        if (p.texture) glDeleteTextures(1, &p.texture);
        glGenTextures(1, &p.texture);
        glBindTexture(GL_TEXTURE_2D, p.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size, size, 0, GL_RG, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, which these pages do not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        p.size = size;
    }
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // Rows are packed tightly at two bytes a pixel. With w = 33 a row is 66 bytes, but the default
    // alignment of 4 would step 68 and skew the label.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, w, h, GL_RG, GL_UNSIGNED_BYTE, b.rg.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const float s = static_cast<float>(size);
    e.tex.texture = p.texture;
    e.tex.width = b.width;
    e.tex.height = b.height;
    e.tex.outline = b.outline;
    // Skips the border: a slot at x = 10 with a label 30 wide on a 2048 page gives u from 11/2048
    // to 41/2048.
    e.tex.u0 = static_cast<float>(slot.x + 1) / s;
    e.tex.v0 = static_cast<float>(slot.y + 1) / s;
    e.tex.u1 = static_cast<float>(slot.x + 1 + b.width) / s;
    e.tex.v1 = static_cast<float>(slot.y + 1 + b.height) / s;
}

TextCache::Bitmap TextCache::render(const std::string& text, int pixelSize, int wrapWidth,
                                    bool bold) {
    Bitmap out;
    Fonts& f = fonts(pixelSize, bold);
    auto* fill = static_cast<TTF_Font*>(f.fill);
    auto* outlineFont = static_cast<TTF_Font*>(f.outline);
    if (!fill) return out;
    const SDL_Color white{255, 255, 255, 255};
    // A negative width would become a huge unsigned one, so it counts as 0.
    const auto wrap = static_cast<Uint32>(std::max(wrapWidth, 0));
    SDL_Surface* a = TTF_RenderUTF8_Blended_Wrapped(fill, text.c_str(), white, wrap);
    SDL_Surface* b = outlineFont
                         ? TTF_RenderUTF8_Blended_Wrapped(outlineFont, text.c_str(), white, wrap)
                         : nullptr;
    if (!a) {
        if (b) SDL_FreeSurface(b);
        return out;
    }
    SDL_Surface* fa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* fb = b ? SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(a);
    if (b) SDL_FreeSurface(b);
    if (!fa) {
        if (fb) SDL_FreeSurface(fb);
        return out;
    }
    const int o = outlineFont ? TTF_GetFontOutline(outlineFont) : 0;
    // The outline adds o pixels on each side: a 40 x 20 fill with o = 2 needs at least 44 x 24.
    const int w = fb ? std::max(fb->w, fa->w + 2 * o) : fa->w;
    const int h = fb ? std::max(fb->h, fa->h + 2 * o) : fa->h;
    auto alphaAt = [](SDL_Surface* s, int x, int y) -> unsigned char {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
        // RGBA32 stores bytes in the order R, G, B, A on any platform, so alpha is the fourth.
        // Rows are stepped by pitch, which may exceed the width.
        return static_cast<const unsigned char*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    const int bw = w + 2, bh = h + 2;
    out.rg.assign(static_cast<std::size_t>(bw) * static_cast<std::size_t>(bh) * 2, 0);
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            // The border repeats the nearest edge pixel.
            const int lx = std::clamp(x - 1, 0, std::max(w - 1, 0));
            const int ly = std::clamp(y - 1, 0, std::max(h - 1, 0));
            auto* px = &out.rg[(static_cast<std::size_t>(y) * static_cast<std::size_t>(bw) +
                                static_cast<std::size_t>(x)) *
                               2];
            // The fill is shifted by o to sit inside its outline; positions outside it read as 0.
            px[0] = alphaAt(fa, lx - o, ly - o);
            // Green is never below red, so the outline's coverage also includes the glyph itself.
            px[1] = fb ? std::max(alphaAt(fb, lx, ly), px[0]) : px[0];
        }
    SDL_FreeSurface(fa);
    if (fb) SDL_FreeSurface(fb);
    out.width = w;
    out.height = h;
    out.outline = o;
    return out;
}

}  // namespace platform
