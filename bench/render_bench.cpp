// Frames per second offscreen with 500 meshes, 50 particle systems and a full HUD, at 540 x 960
// and 720 x 1280 (the software renderer on CI is the machine to beat): the whole desktop frame
// of a busy world, and the renderer alone on a prepared draw list. Then the game's own crowded
// screens as the window draws them: the lane stress scene at 1,000 walkers, and Level01 played
// by the bot, timed over the second half of the level, when its last waves are on the field.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "app/autoplay/DataFiles.h"
#include "app/autoplay/Replay.h"
#include "engine/camera/camera.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_target.h"
#include "platform/window/desktop_app.h"
#include "platform/window/gl_window.h"
#include "stress/LaneStressScene.h"

namespace {

using namespace platform;

// A scene the size of a busy level: a lane of walkers, soldiers, walls, the board, effects.
RenderList busyScene(glm::vec2 screen, float t) {
    RenderList l;
    // The eye is given in world space, 14 up and 16 behind the origin. Negating z turns the
    // world's axes into the right-handed ones that glm::lookAt expects.
    const glm::vec3 eye(0, 14, -16);
    const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    // Eye and target are both mirrored before lookAt, and flip mirrors each world point the same
    // way, so the two must change together. The target z of -12 therefore means world z 12: a
    // walker there is flipped to -12 and lands in the middle of the view.
    l.camera.view =
        glm::lookAt(eye * glm::vec3(1, 1, -1), glm::vec3(0, 0, -12), glm::vec3(0, 1, 0)) * flip;
    // Both registered sizes have the aspect 0.5625, so they show the same part of the scene and
    // differ only in pixels.
    l.camera.projection = glm::perspective(glm::radians(60.f), screen.x / screen.y, 0.3f, 300.f);
    l.camera.position = eye;
    const Primitive kinds[] = {Primitive::Capsule, Primitive::Sphere, Primitive::Box,
                               Primitive::Cylinder};
    for (int i = 0; i < 500; ++i) {
        MeshInstance m;
        m.mesh = kinds[i % 4];
        // Twenty-five columns by twenty rows: the integer division i / 25 picks the row. Instance
        // 0 stands at x -10, z -4 and instance 499 at x 9.2, z 18.8.
        const float x = static_cast<float>(i % 25) * 0.8f - 10,
                    z = static_cast<float>(i / 25) * 1.2f - 4;
        // Adding i to the phase makes neighbours bob out of step, each between heights 0.9 and
        // 1.1, so the matrices differ from frame to frame.
        m.model = glm::translate(glm::mat4(1),
                                 {x, 1 + 0.1f * std::sin(t * 6 + static_cast<float>(i)), z});
        // Scaling after the translation multiplies on the right, so it shrinks the mesh about its
        // own centre and leaves its place in the grid alone.
        m.model = glm::scale(m.model, glm::vec3(0.6f));
        m.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.5f, 0.4f, 1};
        l.meshes.push_back(m);
    }
    for (int s = 0; s < 50; ++s) {
        // Ten columns from x -9 to 9 and five rows from z 0 to 16. With 20 dots at each centre,
        // the scene list receives 1,000 items.
        const glm::vec3 centre(static_cast<float>(s % 10) * 2 - 9, 1.5f,
                               static_cast<float>(s / 10) * 4);
        for (int p = 0; p < 20; ++p) {
            // Dots sit 0.9 radians apart, so 20 of them wind nearly three times round the ring,
            // and t turns the whole ring at 3 radians a second.
            const float a = static_cast<float>(p) * 0.9f + t * 3;
            UiItem q;
            q.kind = SpriteKind::SoftDot;
            // The sine is moved into the range 0 to 1 before the 0.7 scale, so dots rise at most
            // 0.7 above the centre and do not sink below it.
            q.origin = centre + glm::vec3(std::cos(a), std::sin(a) * 0.5f + 0.5f, 0) * 0.7f;
            q.axisX = {0.35f, 0, 0};
            q.axisY = {0, 0.35f, 0};
            q.color = {1, 0.7f, 0.2f, 0.8f};
            l.sceneItems.push_back(q);
        }
    }
    // HUD: top bar with level and coins, a slider, the shop's buttons with prices, a start panel.
    auto box = [&](SpriteKind k, float x, float y, float w, float h, glm::vec4 c,
                   float param = -1) {
        // The origin is the item's lower left corner and the two axes carry its full width and
        // height in pixels. The top bar shows this: it starts at H - 90u, is 90u high and so ends
        // at H.
        UiItem it;
        it.kind = k;
        it.origin = {x, y, 0};
        it.axisX = {w, 0, 0};
        it.axisY = {0, h, 0};
        it.color = c;
        it.param = param;
        l.overlay.push_back(it);
    };
    auto label = [&](const std::string& text, float x, float y, float w, float h, float size) {
        UiItem it;
        it.kind = SpriteKind::Text;
        it.text = text;
        it.fontSize = size;
        it.origin = {x, y, 0};
        it.axisX = {w, 0, 0};
        it.axisY = {0, h, 0};
        l.overlay.push_back(it);
    };
    // The layout is written for a width of 540 and u scales it. At a width of 720, u is 1.333 and
    // the 90 unit top bar becomes 120 pixels high. Sizes added here need the factor u too.
    const float W = screen.x, H = screen.y, u = W / 540;
    box(SpriteKind::Solid, 0, H - 90 * u, W, 90 * u, {0.1f, 0.12f, 0.2f, 0.5f});
    box(SpriteKind::Coin, 20 * u, H - 75 * u, 60 * u, 60 * u, {1, 1, 1, 1});
    label("1250", 90 * u, H - 75 * u, 160 * u, 60 * u, 40 * u);
    label("Level 7", 300 * u, H - 75 * u, 220 * u, 60 * u, 40 * u);
    // The fill swings between 0 and 1 with t, so the bar changes from frame to frame.
    box(SpriteKind::FilledBar, 120 * u, H - 140 * u, 300 * u, 36 * u, {0.3f, 0.9f, 0.4f, 1},
        0.5f + 0.5f * std::sin(t));
    for (int i = 0; i < 4; ++i) {
        // Left edges fall at 15, 145, 275 and 405 units. The last button ends at 525, which leaves
        // the same margin of 15 on both sides.
        const float x = (15 + 130 * static_cast<float>(i)) * u;
        box(SpriteKind::RoundedBox, x, 20 * u, 120 * u, 150 * u, {1, 0.78f, 0.25f, 1});
        box(SpriteKind::Circle, x + 30 * u, 80 * u, 60 * u, 60 * u, {0.3f, 0.6f, 1, 1});
        label(std::to_string(i + 1), x + 30 * u, 80 * u, 60 * u, 60 * u, 34 * u);
        // Shifting 25 left by i doubles the price per button: $25, $50, $100, $200.
        label("$" + std::to_string(25 << i), x, 25 * u, 120 * u, 45 * u, 32 * u);
    }
    // Every third icon, starting with the first, is a star, which gives five stars and ten rounded
    // boxes. The last one ends at 526 of the 540 units.
    for (int i = 0; i < 15; ++i)
        box(i % 3 ? SpriteKind::RoundedBox : SpriteKind::Star,
            (20 + 34 * static_cast<float>(i)) * u, 200 * u, 30 * u, 30 * u,
            {0.9f, 0.9f, 0.95f, 0.9f});
    box(SpriteKind::GiftBox, W - 90 * u, 200 * u, 70 * u, 70 * u, {1, 1, 1, 1});
    box(SpriteKind::Hand, W * 0.5f, H * 0.4f, 90 * u, 90 * u, {1, 1, 1, 1});
    label("Tap to speed up!", 40 * u, H * 0.55f, W - 80 * u, 60 * u, 36 * u);
    return l;
}

// Drives FrameRenderer directly, with no World or DesktopApp. The two benchmark arguments are
// width and height. The draw list is rebuilt inside the loop, so building it is part of the
// measured time.
void BM_RenderBusyFrame(benchmark::State& state) {
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // A driver chosen in the environment wins, and offscreen is only the fallback. This has to
    // come before the window opens, because SDL reads the variable when its video part starts.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log log(false);
    DesktopOptions o;
    o.mode = WindowMode::Offscreen;
    o.width = size.x;
    o.height = size.y;
    GlWindow window;
    FrameRenderer renderer;
    RenderTarget target;
    std::string error;
    // The order matters: the window brings the GL context that the renderer and the target need.
    // The first failure stops the chain, so error holds the message of the step that failed.
    if (!window.open(o, error) || !renderer.init(log, error) || !target.ensure(size, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    target.bind();
    float t = 0;
    // Warm up: shader compilation and the label textures.
    for (int i = 0; i < 3; ++i)
        renderer.render(busyScene(glm::vec2(size), t), size, glm::vec2(size));
    // Waits for the warm-up drawing to complete, so that none of it is charged to the first
    // measured iteration.
    glFinish();
    for (auto _ : state) {
        // Scene time moves by a fixed 1/60 s per iteration, so a slow machine draws the same
        // sequence of scenes as a fast one.
        t += 1.f / 60;
        const RenderList list = busyScene(glm::vec2(size), t);
        renderer.render(list, size, glm::vec2(size));
        renderer.endFrame();
        // GL commands may be queued and run later. Without this wait an iteration could end before
        // its frame was drawn, and the time would cover little more than submitting it.
        glFinish();
    }
    // A rate counter is divided by the measured time: 120 iterations in 2 s are reported as 60.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Walkers that move every frame, so nothing the renderer gathers stays the same.
struct Bobbing : engine::Component {
    static void Reflect(engine::TypeBuilder<Bobbing>&) {}
    // Phase offset in radians. busyWorld sets it to the walker's index so that the crowd does not
    // move as one.
    float seed = 0;
    void Update() override {
        auto p = transform().localPosition();
        // Height swings between 0.5 and 0.7, a full bob taking a little over a second. Only y is
        // replaced, so the walker keeps its place in the grid.
        p.y = 0.6f + 0.1f * std::sin(static_cast<float>(world().time().time) * 6 + seed);
        transform().setLocalPosition(p);
    }
};

HOLDFAST_REGISTER_COMPONENT(Bobbing);

// Builds the counterpart of busyScene from real objects and components, so the engine has to
// update them and gather the draw list itself. Grid, colours and effect positions use the same
// formulas; keep the two alike if their timings are to be compared.
void busyWorld(engine::World& w) {
    engine::GameObject& cam = w.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 14, -16});
    cam.transform().lookAt({0, 0, -2});
    cam.addComponent<engine::Camera>();
    const engine::PrimitiveMesh kinds[] = {
        engine::PrimitiveMesh::Capsule, engine::PrimitiveMesh::Sphere, engine::PrimitiveMesh::Box,
        engine::PrimitiveMesh::Cylinder};
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& o = w.createObject("Walker");
        o.transform().setPosition(
            {static_cast<float>(i % 25) * 0.8f - 10, 0.6f, static_cast<float>(i / 25) * 1.2f - 4});
        o.transform().setLocalScale(glm::vec3(0.6f));
        auto& r = o.addComponent<engine::MeshRenderer>();
        r.mesh = kinds[i % 4];
        r.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.5f, 0.4f, 1};
        o.addComponent<Bobbing>().seed = static_cast<float>(i);
    }
    for (int s = 0; s < 50; ++s) {
        engine::GameObject& o = w.createObject("Effect");
        o.transform().setPosition(
            {static_cast<float>(s % 10) * 2 - 9, 1.5f, static_cast<float>(s / 10) * 4});
        auto& ps = o.addComponent<engine::ParticleSystem>();
        ps.looping = true;
        // Twenty particles a second that live one second keep about 20 alive per system, the
        // number busyScene draws. The cap of 30 stays above that, so it does not hold back
        // emission.
        ps.rateOverTime = 20;
        ps.burstCount = 0;
        ps.startLifetime = engine::MinMaxFloat::of(1);
        ps.startSpeed = engine::MinMaxFloat::of(1.5f);
        ps.startSize = engine::MinMaxFloat::of(0.3f);
        ps.startColor = {1, 0.7f, 0.2f, 0.8f};
        ps.maxParticles = 30;
    }
    // The HUD of a level: top bar, coins, level, boost slider, four buy buttons, a row of icons.
    engine::GameObject& hud = w.createObject("HUD");
    hud.addComponent<engine::Canvas>();
    auto rect = [&](const char* name, glm::vec2 at, glm::vec2 size,
                    engine::Transform* parent = nullptr) -> engine::GameObject& {
        // With no parent given, the element hangs directly under the HUD canvas.
        engine::GameObject& o = w.createObject(name, parent ? parent : &hud.transform());
        auto& r = o.addComponent<engine::RectTransform>();
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        return o;
    };
    // Returns the component so that the caller can change it further, as for the filled bar, or
    // use its transform as the parent of other elements.
    auto image = [&](const char* sprite, glm::vec2 at, glm::vec2 size, engine::Color c,
                     engine::Transform* parent = nullptr) {
        auto& i = rect("Image", at, size, parent).addComponent<engine::Image>();
        i.sprite = sprite;
        i.color = c;
        return &i;
    };
    auto text = [&](const std::string& t, glm::vec2 at, glm::vec2 size, int fontSize,
                    engine::Transform* parent = nullptr) {
        auto& x = rect("Text", at, size, parent).addComponent<engine::Text>();
        x.text = t;
        x.fontSize = fontSize;
        x.bold = true;
    };
    // Positions are centres, and the layout spans 1080 by 1920 units around the middle: this bar
    // is centred at 880, is 160 high and ends at 960.
    image("", {0, 880}, {1080, 160}, {0.1f, 0.12f, 0.2f, 0.5f});
    image("coin", {-440, 880}, {110, 110}, {1, 1, 1, 1});
    text("1250", {-250, 880}, {260, 110}, 70);
    text("Level 7", {300, 880}, {380, 110}, 70);
    auto* bar = image("filledBar", {0, 760}, {600, 70}, {0.3f, 0.9f, 0.4f, 1});
    bar->type = engine::ImageType::Filled;
    bar->fillAmount = 0.6f;
    for (int i = 0; i < 4; ++i) {
        // Button centres fall at -405, -135, 135 and 405. At 240 wide they leave gaps of 30, and
        // the outer edges lie at -525 and 525.
        const float x = -405 + 270 * static_cast<float>(i);
        auto* b = image("roundedBox", {x, -800}, {240, 280}, {1, 0.78f, 0.25f, 1});
        // The button is the parent of its icon and texts, so their offsets count from the button
        // and they follow when it is moved.
        image("circle", {0, 30}, {120, 120}, {0.3f, 0.6f, 1, 1}, &b->transform());
        text(std::to_string(i + 1), {0, 30}, {120, 120}, 60, &b->transform());
        text("$" + std::to_string(25 << i), {0, -90}, {240, 80}, 56, &b->transform());
    }
    for (int i = 0; i < 15; ++i)
        image(i % 3 ? "roundedBox" : "star", {-490 + 70 * static_cast<float>(i), -560}, {60, 60},
              {0.9f, 0.9f, 0.95f, 0.9f});
    image("giftBox", {440, -560}, {130, 130}, {1, 1, 1, 1});
    image("hand", {0, -200}, {170, 170}, {1, 1, 1, 1});
    text("Tap to speed up!", {0, 100}, {900, 110}, 64);
}

void BM_DesktopFrameBusyWorld(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WorldOptions wo;
    wo.echoLog = false;
    wo.dataFolder = std::filesystem::temp_directory_path() / "holdfast-render-bench";
    engine::World world(wo);
    busyWorld(world);
    DesktopOptions o;
    o.mode = WindowMode::Offscreen;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.audio = false;
    // Declared after the world it runs on, so it is destroyed first. Swapping the two declarations
    // would leave the app alive after its world.
    DesktopApp app(world, o);
    std::string error;
    if (!app.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Sixty frames are one second of play, exactly one particle lifetime, so emission and expiry
    // balance before timing starts.
    for (int i = 0; i < 60; ++i) app.frame(1.f / 60);  // fill the particle pools, warm the shaders
    glFinish();
    for (auto _ : state) {
        app.frame(1.f / 60);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The lane stress scene at 1,000 walkers, as the window draws it: the whole desktop frame.
void BM_DesktopFrameLaneStress(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WorldOptions wo;
    wo.echoLog = false;
    wo.dataFolder = std::filesystem::temp_directory_path() / "holdfast-render-bench";
    engine::World world(wo);
    LaneStressConfig config;
    // The third benchmark argument is the number of walkers; the first two are the window size.
    config.walkers = static_cast<int>(state.range(2));
    // Must precede loadSceneNow, which finds the scene by the name registered here.
    registerLaneStressScene(world, config);
    if (!world.loadSceneNow("LaneStress")) {
        state.SkipWithError("the LaneStress scene did not load");
        return;
    }
    DesktopOptions o;
    o.mode = WindowMode::Offscreen;
    o.width = static_cast<int>(state.range(0));
    o.height = static_cast<int>(state.range(1));
    o.audio = false;
    o.fixedDelta = 1.0 / 60;
    DesktopApp app(world, o);
    std::string error;
    if (!app.open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 120; ++i) app.frame(1.f / 60);  // the lane fills, the shaders warm
    glFinish();
    for (auto _ : state) {
        app.frame(1.f / 60);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The bot's Level01 recorded headless, then played back in the offscreen window, a frame a
// command once the level is half over so that each frame is timed on its own.
void BM_DesktopFrameLevel01(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Holds the recording and the data folders of both the recording and the playback, and is
    // removed at the end.
    const std::filesystem::path scratch = autoplay::makeScratchFolder("holdfast-render-bench-");
    autoplay::CampaignPlan plan;
    plan.assets = HOLDFAST_ASSETS_DIR;
    plan.dataFolder = scratch / "record";
    plan.report = {1};
    plan.lastLevel = 1;
    const std::string replay = (scratch / "level01.jsonl").string();
    // Recorded once, before the loop, so the cost of recording stays out of the measured time.
    if (autoplay::recordCampaign(plan, replay, "") != 0) {
        state.SkipWithError("the bot's Level01 did not record");
        return;
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::int64_t timedFrames = 0;
        Clock::duration timed{};
        autoplay::ReplayOptions ro;
        ro.assets = HOLDFAST_ASSETS_DIR;
        ro.dataDir = (scratch / ("play" + std::to_string(state.iterations()))).string();
        // Called by runReplay with the world to play. It captures the timing totals by reference,
        // which works because both outlive the call.
        ro.window = [&](engine::World& world, double dt, autoplay::ReplayScreen screen,
                        const autoplay::InputLog& events, std::int64_t end) {
            DesktopOptions o;
            o.mode = WindowMode::Offscreen;
            o.width = static_cast<int>(state.range(0));
            o.height = static_cast<int>(state.range(1));
            o.audio = false;
            o.fixedDelta = dt;
            DesktopApp app(world, o);
            std::string error;
            if (!app.open(error) || !world.loadSceneNow("Start")) return 1;
            // Timing starts at this frame: for a recording of 3,000 frames, at frame 1,500.
            const std::int64_t from = end / 2;
            std::size_t next = 0;
            bool quitSent = false, timing = false;
            Clock::time_point last{};
            // The app pulls its commands from the first function, one line per call, until that
            // returns false; the second reports whether quit has been handed out.
            DriverInput input{
                [&](std::string& line, int) {
                    // The span since the previous call is what the previous command took,
                    // including making and reading its line. It is counted only if that command
                    // was a single timed frame.
                    const Clock::time_point now = Clock::now();
                    if (timing) {
                        timed += now - last;
                        ++timedFrames;
                    }
                    last = now;
                    // Cleared on each call, so the time spent on input events, longer runs of
                    // frames and quit is not added.
                    timing = false;
                    const std::int64_t frame = world.time().frameCount;
                    // The frame to reach before the next command: that of the next recorded event,
                    // or the end once all events are sent.
                    const std::int64_t due = next < events.size() ? events[next].frame : end;
                    if (frame < due) {
                        // One frame a line while timing; before that, as many as are due.
                        timing = frame >= from;
                        // Stops at the half way mark even if the next event is later. With from
                        // 1,500, frame 1,400 and an event due at 1,700, it asks for 100 frames,
                        // then for one at a time. The count is at least 1, as frame is below both
                        // limits here.
                        const std::int64_t n = timing ? 1 : std::min(due, from) - frame;
                        line = nlohmann::json{{"cmd", "frames"}, {"n", n}}.dump();
                        return true;
                    }
                    if (next < events.size()) {
                        // Events due on the same frame go out one per call, in recorded order,
                        // before the world advances again. Coordinates are scaled from the
                        // recorded screen to this window.
                        line = autoplay::scaleInput(events[next++].command, o.width / screen.width,
                                                    o.height / screen.height)
                                   .dump();
                        return true;
                    }
                    // Reached when the events are used up and the end frame has come: the first
                    // call sends quit, a later one reports that no input is left.
                    if (quitSent) return false;
                    quitSent = true;
                    line = R"({"cmd":"quit"})";
                    return true;
                },
                [&] { return quitSent; }};
            return app.run(&input, -1);
        };
        // Leaves the loop instead of returning, so that the scratch folder below is still removed.
        if (autoplay::runReplay(replay, ro) != 0) {
            state.SkipWithError("the Level01 replay did not play back");
            break;
        }
        const double seconds = std::chrono::duration<double>(timed).count();
        // Reports the mean frame as the iteration's time: 1,500 frames in 30 s give 20 ms and 50
        // fps. The checks for zero cover a playback that timed no frame.
        state.SetIterationTime(timedFrames ? seconds / static_cast<double>(timedFrames) : 0);
        state.counters["fps"] = seconds > 0 ? static_cast<double>(timedFrames) / seconds : 0;
        state.counters["frames"] = static_cast<double>(timedFrames);
    }
    // Passing an error code keeps a failed removal from throwing after the measurement is done.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
}

// One iteration is a whole playback, which already averages many frames, so it runs once. Manual
// time is needed because the iteration sets its own mean.
BENCHMARK(BM_DesktopFrameLevel01)
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

BENCHMARK(BM_DesktopFrameLaneStress)
    ->Args({720, 1280, 1000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_DesktopFrameBusyWorld)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Real time makes the fps rate divide by wall time. The default, the main thread's processor time,
// would miss drawing done on other threads.
BENCHMARK(BM_RenderBusyFrame)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
