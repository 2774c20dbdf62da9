// Frames per second of the renderer offscreen: 500 meshes, 50 particle systems and a full HUD,
// at 540 x 960 and 720 x 1280 (the software renderer on CI is the machine to beat).
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"
#include "platform/frame_renderer.h"
#include "platform/gl_window.h"
#include "platform/render_target.h"

namespace {

using namespace platform;

// A scene the size of a busy level: a lane of walkers, soldiers, walls, the board, effects.
RenderList busyScene(glm::vec2 screen, float t) {
    RenderList l;
    const glm::vec3 eye(0, 14, -16);
    const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    l.camera.view =
        glm::lookAt(eye * glm::vec3(1, 1, -1), glm::vec3(0, 0, -12), glm::vec3(0, 1, 0)) * flip;
    l.camera.projection = glm::perspective(glm::radians(60.f), screen.x / screen.y, 0.3f, 300.f);
    l.camera.position = eye;
    const Primitive kinds[] = {Primitive::Capsule, Primitive::Sphere, Primitive::Box,
                               Primitive::Cylinder};
    for (int i = 0; i < 500; ++i) {
        MeshInstance m;
        m.mesh = kinds[i % 4];
        const float x = static_cast<float>(i % 25) * 0.8f - 10,
                    z = static_cast<float>(i / 25) * 1.2f - 4;
        m.model = glm::translate(glm::mat4(1),
                                 {x, 1 + 0.1f * std::sin(t * 6 + static_cast<float>(i)), z});
        m.model = glm::scale(m.model, glm::vec3(0.6f));
        m.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.5f, 0.4f, 1};
        l.meshes.push_back(m);
    }
    for (int s = 0; s < 50; ++s) {
        const glm::vec3 centre(static_cast<float>(s % 10) * 2 - 9, 1.5f,
                               static_cast<float>(s / 10) * 4);
        for (int p = 0; p < 20; ++p) {
            const float a = static_cast<float>(p) * 0.9f + t * 3;
            UiItem q;
            q.kind = SpriteKind::SoftDot;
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
    const float W = screen.x, H = screen.y, u = W / 540;
    box(SpriteKind::Solid, 0, H - 90 * u, W, 90 * u, {0.1f, 0.12f, 0.2f, 0.5f});
    box(SpriteKind::Coin, 20 * u, H - 75 * u, 60 * u, 60 * u, {1, 1, 1, 1});
    label("1250", 90 * u, H - 75 * u, 160 * u, 60 * u, 40 * u);
    label("Level 7", 300 * u, H - 75 * u, 220 * u, 60 * u, 40 * u);
    box(SpriteKind::FilledBar, 120 * u, H - 140 * u, 300 * u, 36 * u, {0.3f, 0.9f, 0.4f, 1},
        0.5f + 0.5f * std::sin(t));
    for (int i = 0; i < 4; ++i) {
        const float x = (15 + 130 * static_cast<float>(i)) * u;
        box(SpriteKind::RoundedBox, x, 20 * u, 120 * u, 150 * u, {1, 0.78f, 0.25f, 1});
        box(SpriteKind::Circle, x + 30 * u, 80 * u, 60 * u, 60 * u, {0.3f, 0.6f, 1, 1});
        label(std::to_string(i + 1), x + 30 * u, 80 * u, 60 * u, 60 * u, 34 * u);
        label("$" + std::to_string(25 << i), x, 25 * u, 120 * u, 45 * u, 32 * u);
    }
    for (int i = 0; i < 15; ++i)
        box(i % 3 ? SpriteKind::RoundedBox : SpriteKind::Star,
            (20 + 34 * static_cast<float>(i)) * u, 200 * u, 30 * u, 30 * u,
            {0.9f, 0.9f, 0.95f, 0.9f});
    box(SpriteKind::GiftBox, W - 90 * u, 200 * u, 70 * u, 70 * u, {1, 1, 1, 1});
    box(SpriteKind::Hand, W * 0.5f, H * 0.4f, 90 * u, 90 * u, {1, 1, 1, 1});
    label("Tap to speed up!", 40 * u, H * 0.55f, W - 80 * u, 60 * u, 36 * u);
    return l;
}

void BM_RenderBusyFrame(benchmark::State& state) {
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    if (!window.open(o, error) || !renderer.init(log, error) || !target.ensure(size, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    target.bind();
    float t = 0;
    // Warm up: shader compilation and the label textures.
    for (int i = 0; i < 3; ++i)
        renderer.render(busyScene(glm::vec2(size), t), size, glm::vec2(size));
    glFinish();
    for (auto _ : state) {
        t += 1.f / 60;
        const RenderList list = busyScene(glm::vec2(size), t);
        renderer.render(list, size, glm::vec2(size));
        renderer.endFrame();
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_RenderBusyFrame)
    ->Args({540, 960})
    ->Args({720, 1280})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
