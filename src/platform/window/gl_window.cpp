// GlWindow: SDL window, GL context and swap interval.
#include "platform/window/gl_window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

namespace platform {

namespace {

// Keeps the GL driver's libraries loaded until the process ends, even after SDL lets go of them:
// a driver unloaded before exit leaves its allocations without a name, and then the leak
// checker of our sanitizer builds cannot tell Mesa's own leftovers from ours.
void pinDriverLibraries() {
#ifndef __EMSCRIPTEN__  // a browser has no driver libraries to keep
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) -> int {
            const char* name = info->dlpi_name;
            if (name && *name &&
                (std::strstr(name, "/dri/") || std::strstr(name, "mesa") ||
                 std::strstr(name, "LLVM") || std::strstr(name, "gallium") ||
                 std::strstr(name, "libEGL") || std::strstr(name, "libGL")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace

GlWindow::~GlWindow() {
    close();
}

bool GlWindow::open(const DesktopOptions& options, std::string& error) {
    offscreen_ = options.mode == WindowMode::Offscreen;
    // Offscreen runs need no X server: SDL's offscreen driver gives an EGL context. Left unset with
    // no display, SDL would try X11 and fail noisily before falling back.
    if (offscreen_ && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool named = driver && *driver;
    // A window with nowhere to show would run on unseen, which looks like a hang.
#ifdef __EMSCRIPTEN__
    constexpr bool kHasDisplay = true;  // the page's canvas
#else
    const bool kHasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
    if (!offscreen_ && !named && !kHasDisplay) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Touches must not turn into mouse events we would then count a second time; we map the first
    // finger to the mouse ourselves when asked to.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    videoInit_ = true;
    if (!offscreen_) {
        const char* in = SDL_GetCurrentVideoDriver();
        if (in && (std::strcmp(in, "offscreen") == 0 || std::strcmp(in, "dummy") == 0)) {
            // SDL falls back to these when the named display cannot be opened.
            const char* display = std::getenv("DISPLAY");
            error =
                !named && display
                    ? std::string("no display: cannot open DISPLAY \"") + display + "\""
                    : std::string("no display: the \"") + in + "\" video driver shows no window";
            close();
            return false;
        }
    }
#ifdef __EMSCRIPTEN__
    // WebGL2 is what a browser offers: OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen_)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Holdfast", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        error = std::string("no window: ") + SDL_GetError();
        close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
#ifdef __EMSCRIPTEN__
        error = std::string("no WebGL2 context: ") + SDL_GetError();
#else
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
#endif
        close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    pinDriverLibraries();
#ifdef __EMSCRIPTEN__
    if (epoxy_gl_version() < 30) {
        error = "WebGL2 is needed";
#else
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or later is needed";
#endif
        close();
        return false;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise; offscreen never waits.
    if (options.vsync && !offscreen_) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

void GlWindow::close() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoInit_ = false;
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void GlWindow::swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

unsigned GlWindow::windowId() const {
    return window_ ? SDL_GetWindowID(window_) : 0;
}

}  // namespace platform
