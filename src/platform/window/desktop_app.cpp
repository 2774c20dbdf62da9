// DesktopApp: the frame loop around the world, and the driver between frames.
#include "platform/window/desktop_app.h"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/driver/driver.h"
#include "engine/screenshot_service.h"
#include "engine/world.h"
#include "platform/audio/sound_bridge.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/render_target.h"
#include "platform/render/scene_collector.h"
#include "platform/services/png_file.h"
#include "platform/window/gl_window.h"

#ifdef __EMSCRIPTEN__
namespace {
// The page's JavaScript reaches the driver through one exported function, and the browser's
// callbacks carry no state of ours: this is the one place the running driver is known.
engine::Driver* browserDriver = nullptr;
engine::World* browserWorld = nullptr;
std::string browserAnswer;

// What the desktop does as its window closes: the game saves, then the settings.
void saveAsClosing(engine::World& world) {
    world.applicationQuit();
    world.settings().flush(world.log());
}
}  // namespace

// A browser may drop a hidden tab without another word, so the page calls this as it hides.
extern "C" EMSCRIPTEN_KEEPALIVE void holdfast_save_now() {
    if (browserWorld) saveAsClosing(*browserWorld);
}

// Pulls in the JavaScript helpers SDL2's audio needs (web/holdfast_library.js).
extern "C" void holdfast_web_keep_helpers();

extern "C" EMSCRIPTEN_KEEPALIVE const char* holdfast_driver(const char* line) {
    browserAnswer = browserDriver ? browserDriver->handleLine(line ? line : "")
                                  : R"({"ok":false,"error":"the game is not running"})";
    return browserAnswer.c_str();
}
#endif

namespace platform {

namespace {
constexpr float kMaxFrameDelta =
    0.1f;  // a stall (a debugger, a dragged window) is not a leap in time
}

DesktopApp::DesktopApp(engine::World& world, DesktopOptions options)
    : world_(world), options_(options) {
    pointer_.setTouchAsMouse(options_.touchAsMouse);
}

DesktopApp::~DesktopApp() {
    if (auto* c = world_.findService<engine::ScreenshotService>()) c->setCapturer(nullptr);
    sound_.reset();
    audio_.close();
    // GL objects go before their context.
    renderer_.reset();
    target_.reset();
    capture_.reset();
    window_.reset();
}

bool DesktopApp::open(std::string& error) {
    window_ = std::make_unique<GlWindow>();
    if (!window_->open(options_, error)) return false;
    renderer_ = std::make_unique<FrameRenderer>();
    if (!renderer_->init(world_.log(), error)) return false;
    target_ = std::make_unique<RenderTarget>();
    capture_ = std::make_unique<RenderTarget>();
    collector_ = std::make_unique<SceneCollector>();
    collector_->groundPlane = options_.groundPlane;
    list_ = std::make_unique<RenderList>();
    if (options_.audio) audio_.open(world_.log());
    sound_ = std::make_unique<SoundBridge>(world_, audio_);
    world_.service<engine::ScreenshotService>().setCapturer(
        [this](const std::filesystem::path& file, int factor, std::filesystem::path& written,
               std::string& err) { return screenshot(file.string(), factor, written, err); });
    updateScreen();
    lastTick_ = SDL_GetPerformanceCounter();
    open_ = true;
    return true;
}

glm::ivec2 DesktopApp::screenSize() const {
    return window_ ? window_->drawableSize() : glm::ivec2(0);
}

void DesktopApp::updateScreen() {
    const glm::ivec2 pixels = window_->drawableSize();
    world_.input().setScreenSize(glm::vec2(pixels));
    pointer_.setScreen(glm::vec2(window_->windowSize()), glm::vec2(pixels));
}

void DesktopApp::handleWindowEvent(const void* sdlEvent) {
    const auto& e = *static_cast<const SDL_Event*>(sdlEvent);
    if (e.window.windowID != window_->windowId()) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
            if (window_->offscreen()) break;  // the offscreen window is hidden from the start
            [[fallthrough]];
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            pointer_.cancelAll();
            audio_.setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_EXPOSED:
            if (minimized_) {
                minimized_ = false;
                audio_.setPaused(false);
                lastTick_ = SDL_GetPerformanceCounter();  // the time away is not game time
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_.cancelAll();
            // The offscreen window never had the player's attention to lose.
            if (!window_->offscreen()) world_.applicationFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!window_->offscreen()) world_.applicationFocus(true);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            updateScreen();
            break;
        default:
            break;
    }
}

void DesktopApp::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) {
            world_.input().pressBack();
        } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_AC_BACK) {
            world_.input().pressBack();
        } else if (e.type == SDL_WINDOWEVENT) {
            handleWindowEvent(&e);
        } else {
            pointer_.handle(e);
        }
    }
}

void DesktopApp::frame(float dt) {
    pumpEvents();
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const float measured = static_cast<float>(static_cast<double>(now - lastTick_) /
                                              static_cast<double>(SDL_GetPerformanceFrequency()));
    lastTick_ = now;
    if (minimized_) {
        frameRate_.restart();
        return;
    }
    if (options_.reportFrameRate)
        if (const auto r = frameRate_.tick(static_cast<double>(now) /
                                           static_cast<double>(SDL_GetPerformanceFrequency())))
            world_.log().debug("frame rate: " + r->text());
    if (dt <= 0)
        dt = options_.fixedDelta > 0 ? static_cast<float>(options_.fixedDelta)
                                     : std::clamp(measured, 0.f, kMaxFrameDelta);
    updateScreen();
    pointer_.publish(world_.input());
    world_.frame(dt);
    ++framesRun_;
    sound_->update();
    render();
    // Marks the moment the player first sees the game, for timing the start-up from outside.
    if (framesRun_ == 1 && options_.reportFrameRate) world_.log().debug("first frame drawn");
    // The game's screenshots show the frame just drawn, as the player saw it.
    if (auto* shots = world_.findService<engine::ScreenshotService>()) shots->carryOutRequests();
}

void DesktopApp::render() {
    const glm::ivec2 pixels = window_->drawableSize();
    if (pixels.x <= 0 || pixels.y <= 0) return;
    collector_->collect(world_, glm::vec2(pixels), *list_);
    if (window_->offscreen()) {
        // The offscreen driver has no front buffer to show; frames go to a target screenshots
        // and tests can read.
        std::string error;
        if (!target_->ensure(pixels, error)) return;
        target_->bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    renderer_->render(*list_, pixels, glm::vec2(pixels));
    renderer_->endFrame();
    if (window_->offscreen())
        glFlush();
    else
        window_->swap();
}

bool DesktopApp::screenshot(const std::string& file, int factor, std::filesystem::path& written,
                            std::string& error) {
    if (!open_) {
        error = "no renderer";
        return false;
    }
    std::filesystem::path rel;
    if (!engine::ScreenshotService::insideDataFolder(file, rel, error)) return false;
    factor = std::clamp(factor, 1, engine::ScreenshotService::kMaxFactor);
    const glm::ivec2 screen = window_->drawableSize();
    const glm::ivec2 size = screen * factor;
    if (!capture_->ensure(size, error)) return false;
    collector_->collect(world_, glm::vec2(screen), *list_);
    capture_->bind();
    renderer_->render(*list_, size, glm::vec2(screen));
    const auto pixels = capture_->readPixels();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A 5x capture is large; give its memory back rather than keep it for the next one.
    capture_ = std::make_unique<RenderTarget>();
    const std::filesystem::path path = world_.dataFolder() / rel;
    error = writePng(path, size.x, size.y, pixels);
    if (!error.empty()) return false;
    written = path;
    return true;
}

int DesktopApp::run(DriverInput* input, long frames) {
    if (!open_) return 1;
    const bool offscreen = window_->offscreen();
    std::unique_ptr<engine::Driver> driver;
    if (input) {
        const float dt =
            options_.fixedDelta > 0 ? static_cast<float>(options_.fixedDelta) : 1.f / 60.f;
        driver = std::make_unique<engine::Driver>(world_, dt, [this, dt] { frame(dt); });
    }
    auto answer = [&](const std::string& line) {
        const std::string out = driver->handleLine(line) + "\n";
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    };
    if (offscreen && driver) {
        // As headless: nothing moves between commands.
        std::string line;
        while (!quit_ && !driver->quitRequested() && input->readLine(line, -1)) answer(line);
    } else if (offscreen) {
        const long n = frames < 0 ? 600 : frames;
        for (long i = 0; i < n && !quit_ && !world_.quitRequested(); ++i) frame(0);
    } else {
#ifdef __EMSCRIPTEN__
        // The browser owns the loop: it calls back once per display frame and never returns here.
        holdfast_web_keep_helpers();
        if (!driver)
            driver =
                std::make_unique<engine::Driver>(world_, 1.f / 60.f, [this] { frame(1.f / 60.f); });
        browserDriver = driver.release();
        browserWorld = &world_;
        emscripten_set_main_loop_arg(
            [](void* self) {
                auto* app = static_cast<DesktopApp*>(self);
                app->frame(0);
                if (!app->quit_ && !app->world_.quitRequested()) return;
                // A page cannot close itself: the game saves, the loop stops, the page says so.
                emscripten_cancel_main_loop();
                saveAsClosing(app->world_);
                browserWorld = nullptr;
                EM_ASM({
                    if (Module.holdfastEnded) Module.holdfastEnded();
                });
            },
            this, 0, true);
#endif
        long left = frames;
        while (!quit_ && !world_.quitRequested() && left != 0) {
            if (driver) {
                std::string line;
                while (!driver->quitRequested() && input->readLine(line, 0)) answer(line);
                if (driver->quitRequested() || input->ended()) break;
            }
            if (minimized_) {
                // Nothing to draw and no game time to run: wait for the window to come back.
                SDL_WaitEventTimeout(nullptr, 100);
                pumpEvents();
                continue;
            }
            frame(0);
            if (left > 0) --left;
        }
    }
    world_.applicationQuit();
    world_.settings().flush(world_.log());
    return 0;
}

}  // namespace platform
