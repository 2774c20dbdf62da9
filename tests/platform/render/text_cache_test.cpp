// Labels share atlas pages: each comes back with the pixels it has when rendered alone, beside a
// neighbour, on a page opened when the first was full, and after the atlas is packed again.
#include "platform/render/text_cache.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/log.h"
#include "platform/window/gl_window.h"

namespace {

using platform::TextCache;
using platform::TextTexture;

// The label's own pixels, read back from its page.
std::vector<unsigned char> pixelsOf(const TextTexture& t) {
    if (!t.texture) return {};
    glBindTexture(GL_TEXTURE_2D, t.texture);
    GLint size = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &size);
    std::vector<unsigned char> page(static_cast<std::size_t>(size) *
                                    static_cast<std::size_t>(size) * 2);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_UNSIGNED_BYTE, page.data());
    const auto x0 = static_cast<int>(std::lround(t.u0 * static_cast<float>(size)));
    const auto y0 = static_cast<int>(std::lround(t.v0 * static_cast<float>(size)));
    EXPECT_EQ(std::lround(t.u1 * static_cast<float>(size)), x0 + t.width);
    EXPECT_EQ(std::lround(t.v1 * static_cast<float>(size)), y0 + t.height);
    std::vector<unsigned char> out;
    for (int y = y0; y < y0 + t.height; ++y)
        for (int x = x0; x < x0 + t.width; ++x)
            for (int c = 0; c < 2; ++c)
                out.push_back(page[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                    static_cast<std::size_t>(x)) *
                                       2 +
                                   static_cast<std::size_t>(c)]);
    return out;
}

class TextCacheTest : public ::testing::Test {
  protected:
    platform::GlWindow window;
    engine::Log log{false};

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        platform::DesktopOptions o;
        o.mode = platform::WindowMode::Offscreen;
        o.width = 16;
        o.height = 16;
        std::string error;
        ASSERT_TRUE(window.open(o, error)) << error;
    }

    std::vector<unsigned char> alone(const std::string& text, int px, bool bold) {
        TextCache cache;
        EXPECT_TRUE(cache.init(log));
        return pixelsOf(cache.get(text, px, 0, bold));
    }
};

TEST_F(TextCacheTest, TwoLabelsOnOnePageEachKeepTheirOwnPixels) {
    const std::vector<unsigned char> wave = alone("Wave 3", 24, false),
                                     merge = alone("MERGE!", 40, true);
    ASSERT_FALSE(wave.empty());
    TextCache cache;
    ASSERT_TRUE(cache.init(log));
    const TextTexture& a = cache.get("Wave 3", 24, 0, false);
    const TextTexture& b = cache.get("MERGE!", 40, 0, true);
    EXPECT_EQ(a.texture, b.texture);
    EXPECT_EQ(cache.pages(), 1u);
    EXPECT_EQ(pixelsOf(a), wave);
    EXPECT_EQ(pixelsOf(b), merge);
}

TEST_F(TextCacheTest, ALabelDroppedMakesRoomAtTheNextPackingAndTheOthersKeepTheirPixels) {
    const std::vector<unsigned char> second = alone("808", 24, false),
                                     third = alone("880", 24, false);
    // A page that holds two of these labels, one above the other, and not three.
    TextCache probe;
    ASSERT_TRUE(probe.init(log));
    const TextTexture& m = probe.get("888", 24, 0, false);
    const int w = m.width + 2, h = m.height + 2, page = std::max(2 * h, w);
    ASSERT_TRUE(2 * w > page && 3 * h > page) << w << " x " << h;

    TextCache cache(1, page);
    ASSERT_TRUE(cache.init(log));
    cache.get("888", 24, 0, false);
    cache.get("808", 24, 0, false);
    cache.endFrame();
    for (int frame = 0; frame < 2; ++frame) {
        cache.get("808", 24, 0, false);
        cache.endFrame();
    }
    EXPECT_EQ(cache.size(), 1u);  // "888" went unused past the budget

    // Its place is not reused until the atlas is packed again: the new label opens a page.
    const TextTexture& b = cache.get("808", 24, 0, false);
    const TextTexture& c = cache.get("880", 24, 0, false);
    EXPECT_EQ(cache.pages(), 2u);
    EXPECT_NE(b.texture, c.texture);
    EXPECT_EQ(pixelsOf(c), third);
    cache.endFrame();

    EXPECT_EQ(cache.pages(), 1u);
    const TextTexture& b2 = cache.get("808", 24, 0, false);
    const TextTexture& c2 = cache.get("880", 24, 0, false);
    EXPECT_EQ(b2.texture, c2.texture);
    EXPECT_EQ(pixelsOf(b2), second);
    EXPECT_EQ(pixelsOf(c2), third);
}

}  // namespace
