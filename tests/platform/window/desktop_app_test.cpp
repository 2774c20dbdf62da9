// The desktop front end, rendering offscreen (EGL, no X server): what a frame shows, screenshots
// with a size factor, SDL touches reaching the world, no sound device, a minimized window.
#include "platform/window/desktop_app.h"

#include <cstdlib>

#include <SDL.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "engine/audio/audio_source.h"
#include "engine/camera/camera.h"
#include "engine/probe.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "input/MobileControls.h"
#include "presentation/PhotoCamera.h"
#include "test_support/temp_dir.h"

namespace {

// Runs the whole desktop application against a small world and judges it from outside, by the
// pixels of its screenshots, the world's clock and log, and the touches and voices it reports.
// Each test fills the world, opens the app, and steps it with frame, passing the elapsed seconds
// itself so that timing is exact. Input and window changes go in through SDL's event queue and
// take effect in the next frame. Screenshots are written below the temporary data folder and read
// back as PNG files.
struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixel at (x, y) from the lower left, as screen positions are given.
    glm::ivec3 at(int x, int y) const {
        // PNG rows run from the top down, so y is flipped. In a 90 by 160 image, at(30, 40) reads
        // row 119, and its bytes start at (119 * 90 + 30) * 4 = 42960.
        const auto i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x)) *
                       4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Png readPng(const std::filesystem::path& p) {
    Png png;
    int n = 0;
    // The final 4 makes the decoder return four channels whatever the file holds, which the stride
    // in at() relies on; n only receives the file's own count. If loading fails, rgba stays empty,
    // so tests check the size before reading pixels.
    unsigned char* data = stbi_load(p.c_str(), &png.width, &png.height, &n, 4);
    if (data) {
        png.rgba.assign(data, data + static_cast<std::size_t>(png.width) *
                                         static_cast<std::size_t>(png.height) * 4);
        // The decoder owns its buffer, so the pixels are copied out before it is released.
        stbi_image_free(data);
    }
    return png;
}

void expectNear(glm::ivec3 got, glm::ivec3 want, int tolerance = 12) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "channel " << k;
}

class DesktopAppTest : public ::testing::Test {
  protected:
    // Members are destroyed in reverse order, so the world goes before the folder it was given for
    // its data. The app is a local in each test and goes earlier still, while the world it refers
    // to is alive.
    TempDir dir;
    std::unique_ptr<engine::World> world;
    platform::DesktopOptions options;

    void SetUp() override {
        // SDL reads these variables when its video and audio start, so they must be set before
        // openApp. Setting them for every test also undoes a driver name left by an earlier one.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::WorldOptions wo = quietWorld();
        wo.dataFolder = dir.path();
        world = std::make_unique<engine::World>(wo);
        options.mode = platform::WindowMode::Offscreen;
        options.width = 90;
        options.height = 160;
    }

    // Builds the app from the current options, so a test that wants another size must change them
    // first. A failed open is reported but does not end the test, because ASSERT cannot be used in
    // a function that returns a value.
    std::unique_ptr<platform::DesktopApp> openApp() {
        auto app = std::make_unique<platform::DesktopApp>(*world, options);
        std::string error;
        EXPECT_TRUE(app->open(error)) << error;
        return app;
    }

    // A camera looking level along +z, so the upper half of the screen is the sky.
    engine::Camera& camera() {
        engine::GameObject& o = world->createObject("Main Camera");
        o.setTag("MainCamera");
        o.transform().setPosition({0, 2, -10});
        auto& c = o.addComponent<engine::Camera>();
        c.backgroundColor = {0.2f, 0.4f, 0.8f, 1};
        return c;
    }

    // An overlay image of `size` pixels centred at `at` pixels from the lower left.
    engine::Image& overlayImage(glm::vec2 at, glm::vec2 size, engine::Color color) {
        engine::GameObject& root = world->createObject("HUD");
        auto& canvas = root.addComponent<engine::Canvas>();
        // With constant pixel size, canvas units are screen pixels, so tests can name the exact
        // pixels an image covers.
        canvas.uiScaleMode = engine::UiScaleMode::ConstantPixelSize;
        engine::GameObject& o = world->createObject("Badge", &root.transform());
        auto& r = o.addComponent<engine::RectTransform>();
        // Both anchors at the lower left corner make the size delta the full size and the anchored
        // position an offset from that corner.
        r.setAnchorMin({0, 0});
        r.setAnchorMax({0, 0});
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        auto& image = o.addComponent<engine::Image>();
        image.color = color;
        return image;
    }
};

TEST_F(DesktopAppTest, AFrameShowsAMeshTheSkyAndAnOverlayImageInTheirColours) {
    engine::Camera& cam = camera();
    // Centred at (30, 40) and 20 pixels across, the badge covers x 20 to 40 and y 30 to 50, clear
    // of the sky sample at (45, 150).
    overlayImage({30, 40}, {20, 20}, {1, 0, 0, 1});
    engine::GameObject& box = world->createObject("Crate");
    box.transform().setPosition({1, 1, 0});
    box.transform().setLocalScale({1.5f, 1.5f, 1.5f});
    auto& renderer = box.addComponent<engine::MeshRenderer>();
    renderer.color = {0.2f, 0.8f, 0.3f, 1};
    auto app = openApp();
    app->frame(1.f / 60);
    std::filesystem::path written;
    std::string error;
    ASSERT_TRUE(app->screenshot("shots/frame.png", 1, written, error)) << error;
    EXPECT_EQ(written, dir.path() / "shots/frame.png");
    const Png png = readPng(written);
    ASSERT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    expectNear(png.at(30, 40), {255, 0, 0});
    expectNear(png.at(45, 150), {51, 102, 204});  // sky: the camera's background colour
    // The crate's face toward the camera: its colour, evenly darkened or lightened by the light.
    const glm::vec3 at = cam.worldToScreenPoint({1, 1, 0});
    const glm::ivec3 px = png.at(static_cast<int>(at.x), static_cast<int>(at.y));
    // The exact lighting is left open. The shade is taken from green, the strongest channel, whose
    // unlit value is 0.8 * 255 = 204; red and blue must then follow in the same proportion, so a
    // wrong hue still fails.
    const float shade = static_cast<float>(px.y) / (0.8f * 255);
    EXPECT_GT(shade, 0.5f);
    EXPECT_LT(shade, 1.25f);
    expectNear(px, {static_cast<int>(0.2f * 255 * shade), static_cast<int>(0.8f * 255 * shade),
                    static_cast<int>(0.3f * 255 * shade)});
}

TEST_F(DesktopAppTest, ACrowdOfOneShapeShowsEveryMemberInItsOwnColour) {
    // More boxes than one draw of copies and one row of instance data hold: each must still be
    // drawn where it stands, in its own colour.
    options.width = 180;
    options.height = 320;
    engine::Camera& cam = camera();
    constexpr int kColumns = 15, kRows = 20;
    for (int i = 0; i < kColumns * kRows; ++i) {
        engine::GameObject& o = world->createObject("Box");
        // Fifteen columns run from x = -2.1 to 2.1 and twenty rows from y = 0.3 to 6. Boxes 0.22
        // wide at a spacing of 0.3 leave gaps of 0.08, so each centre shows only its own box.
        o.transform().setPosition({-2.1f + 0.3f * static_cast<float>(i % kColumns),
                                   0.3f + 0.3f * static_cast<float>(i / kColumns), 0});
        o.transform().setLocalScale(glm::vec3(0.22f));
        // Odd boxes are green and even ones red. As a row has an odd number of columns, the
        // colours also alternate upward: box 0 is red and box 15 above it green. A colour taken
        // from a neighbour therefore shows.
        o.addComponent<engine::MeshRenderer>().color =
            i % 2 ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
    }
    auto app = openApp();
    app->frame(1.f / 60);
    std::filesystem::path written;
    std::string error;
    ASSERT_TRUE(app->screenshot("crowd.png", 1, written, error)) << error;
    const Png png = readPng(written);
    for (int i = 0; i < kColumns * kRows; ++i) {
        const glm::vec3 at =
            cam.worldToScreenPoint({-2.1f + 0.3f * static_cast<float>(i % kColumns),
                                    0.3f + 0.3f * static_cast<float>(i / kColumns), 0});
        const glm::ivec3 px = png.at(static_cast<int>(at.x), static_cast<int>(at.y));
        // The channel this box should show is compared with the one its neighbours show, as a
        // ratio, so shading does not matter.
        const int mine = i % 2 ? px.y : px.x, other = i % 2 ? px.x : px.y;
        EXPECT_GT(mine, 60) << "box " << i;
        EXPECT_LT(other, mine / 3) << "box " << i;
        EXPECT_LT(px.z, mine / 3) << "box " << i;
    }
}

TEST_F(DesktopAppTest, ASizeFactorOfFiveGivesFiveTimesTheWidthAndHeight) {
    camera();
    overlayImage({30, 40}, {20, 20}, {0, 1, 0, 1});
    auto app = openApp();
    app->frame(1.f / 60);
    std::filesystem::path written;
    std::string error;
    ASSERT_TRUE(app->screenshot("big.png", 5, written, error)) << error;
    const Png png = readPng(written);
    EXPECT_EQ(png.width, 450);
    EXPECT_EQ(png.height, 800);
    // Positions grow with the factor: the badge centre (30, 40) is now at (150, 200).
    expectNear(png.at(150, 200), {0, 255, 0});

    // Names that do not lead to a file below the data folder are refused, with the reason in
    // error.
    for (const char* bad : {"../outside.png", "/tmp/abs.png", ""}) {
        EXPECT_FALSE(app->screenshot(bad, 1, written, error)) << bad;
        EXPECT_NE(error.find("relative to the data folder"), std::string::npos) << error;
    }
}

TEST_F(DesktopAppTest, TheGamesScreenshotOnATouchEndIsTheDrawnFrameAtFiveTimesItsSize) {
    camera();
    overlayImage({30, 40}, {20, 20}, {1, 0, 0, 1});
    auto& input = world->createObject("Input");
    input.addComponent<Tovik::Common::MobileControls>();
    input.addComponent<Tovik::Common::PhotoCamera>();
    auto app = openApp();
    app->frame(1.f / 60);
    // Raising the event directly stands in for a finished touch. The capture it asks for is only
    // written during the next frame call, hence the two checks around it.
    Tovik::Common::MobileControls::EndedTouch.raise(engine::Ray{});
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "1.png"));  // after the next drawn frame
    app->frame(1.f / 60);
    const Png png = readPng(dir.path() / "1.png");
    ASSERT_EQ(png.width, 450);
    ASSERT_EQ(png.height, 800);
    expectNear(png.at(150, 200), {255, 0, 0});
    expectNear(png.at(225, 750), {51, 102, 204});
    EXPECT_TRUE(world->log().contains(engine::LogLevel::Info, "Captured 1.png"));
}

TEST_F(DesktopAppTest, SyntheticSdlFingerEventsReachTheWorldAsBeganMovedEnded) {
    auto app = openApp();
    Journal journal;
    auto& probe = world->createObject("Touches").addComponent<Probe>();
    probe.onUpdate = [&](Probe& p) {
        for (const auto& t : p.world().input().state().touches)
            journal.add(std::string(engine::touchPhaseName(t.phase)) + " " +
                        std::to_string(static_cast<int>(t.position.x)) + "," +
                        std::to_string(static_cast<int>(t.position.y)));
    };
    // SDL gives finger positions as fractions of the window measured from the top left, while the
    // world uses pixels from the lower left. On the 90 by 160 window, (0.5, 0.25) becomes x = 45
    // and y = 160 - 40 = 120.
    auto push = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        // The same finger id in all three events makes them one touch.
        e.tfinger.fingerId = 11;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    };
    // One event per frame lets the probe see each phase by itself.
    push(SDL_FINGERDOWN, 0.5f, 0.5f);
    app->frame(1.f / 60);
    push(SDL_FINGERMOTION, 0.5f, 0.25f);
    app->frame(1.f / 60);
    push(SDL_FINGERUP, 0.5f, 0.25f);
    app->frame(1.f / 60);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"began 45,80", "moved 45,120", "ended 45,120"}));
}

TEST_F(DesktopAppTest, WithNoSoundDeviceTheGameRunsOnSilently) {
    // This replaces the dummy driver chosen in SetUp, and works because the app has not been
    // opened yet.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto app = openApp();
    EXPECT_FALSE(app->audio().isOpen());
    for (int i = 0; i < 3; ++i) app->frame(0.1f);
    EXPECT_EQ(app->framesRun(), 3);
    // Game time must advance by the three steps of 0.1 although no sound is played.
    EXPECT_NEAR(world->time().time, 0.3, 1e-6);
    EXPECT_TRUE(world->log().contains(engine::LogLevel::Warning, "no sound"));
}

TEST_F(DesktopAppTest, AudioSourcesSoundThroughTheMixerUntilTheyGoAway) {
    auto app = openApp();
    ASSERT_TRUE(app->audio().isOpen());  // the dummy driver takes sound and throws it away
    engine::GameObject& o = world->createObject("Speaker");
    auto& source = o.addComponent<engine::AudioSource>();
    source.clip = "win";
    source.play();
    source.play();  // plays again from the start: still one voice
    app->frame(1.f / 60);
    EXPECT_EQ(app->audio().voiceCount(), 1);
    // The source is destroyed while its clip may still be sounding, so the voice has to be stopped
    // with its owner; two frames are allowed for that.
    world->destroy(o);
    app->frame(1.f / 60);
    app->frame(1.f / 60);
    EXPECT_EQ(app->audio().voiceCount(), 0);
}

TEST_F(DesktopAppTest, AMinimizedWindowStopsGameTime) {
    auto app = openApp();
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // The event must carry the id of the app's own window, found here through the GL context
        // that is current on this thread.
        e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    };
    app->frame(0.1f);
    window(SDL_WINDOWEVENT_MINIMIZED);
    app->frame(0.1f);
    app->frame(0.1f);
    EXPECT_TRUE(app->minimized());
    // Only the frame before minimizing counts: the two steps of 0.1 passed while minimized are
    // dropped, not saved up, so one frame after restoring brings the clock to 0.2 and not 0.4.
    EXPECT_NEAR(world->time().time, 0.1, 1e-6);
    window(SDL_WINDOWEVENT_RESTORED);
    app->frame(0.1f);
    EXPECT_NEAR(world->time().time, 0.2, 1e-6);
}

}  // namespace
