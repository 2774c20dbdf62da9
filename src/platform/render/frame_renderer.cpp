// FrameRenderer: the order of the passes, label layout and blob shadows.
#include "platform/render/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/log.h"

namespace platform {

namespace {

// These weights add up to 1, so white gives 1 and pure red 0.21. addLabel compares the result with
// 0.55 to decide whether a label needs an outline.
float luminance(const glm::vec4& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

}  // namespace

// The mesh pass is built first, and if it fails the sprite pass is not tried, so `error` belongs
// to the first pass that failed. The text cache reports through the log instead and cannot make
// init fail.
bool FrameRenderer::init(engine::Log& log, std::string& error) {
    if (!meshes_.init(error) || !sprites_.init(error)) return false;
    text_.init(log);
    return true;
}

void FrameRenderer::render(const RenderList& list, glm::ivec2 pixels, glm::vec2 screen) {
    glViewport(0, 0, pixels.x, pixels.y);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
    // glClear obeys the depth mask, so depth writes must be on here or the last frame's depth
    // would survive the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    meshes_.draw(list, pixels);

    const glm::mat4 viewProj = list.camera.projection * list.camera.view;
    // Framebuffer pixels per overlay unit, taken from the width alone: 1920 pixels for a screen
    // 960 wide gives 2, so a label of size 16 is rasterised at 32 pixels.
    const float overlayScale = screen.x > 0 ? static_cast<float>(pixels.x) / screen.x : 1.f;
    quads_.clear();
    addShadows(list, quads_);
    addItems(list.sceneItems, viewProj, pixels, overlayScale, false, quads_);
    sprites_.draw(quads_, viewProj, true);

    quads_.clear();
    addItems(list.overlay, viewProj, pixels, overlayScale, true, quads_);
    // The origin is the bottom left corner with y upwards. The lower bound of 1 keeps the extents
    // from being zero, which ortho would divide by.
    const glm::mat4 ortho =
        glm::ortho(0.f, std::max(screen.x, 1.f), 0.f, std::max(screen.y, 1.f), -1.f, 1.f);
    sprites_.draw(quads_, ortho, false);
}

void FrameRenderer::addShadows(const RenderList& list, std::vector<SpriteQuad>& out) const {
    if (!list.groundPlane) return;
    for (const auto& m : list.meshes) {
        if (!m.castsShadow || m.mesh == Primitive::Plane || m.mesh == Primitive::Quad ||
            m.color.a < 0.5f)
            continue;
        // The model matrix's columns are the translation and the object's scaled and rotated axes.
        const glm::vec3 centre(m.model[3]);
        const glm::vec3 ax(m.model[0]), ay(m.model[1]), az(m.model[2]);
        // Capsules and cylinders reach 1 unit either side of their centre, the other shapes 0.5.
        // Only the local y axis counts towards the height.
        const float halfHeight =
            (m.mesh == Primitive::Capsule || m.mesh == Primitive::Cylinder ? 1.f : 0.5f) *
            std::abs(ay.y);
        const float lift = centre.y - halfHeight;
        if (centre.y < 0 || lift > 4) continue;
        // The footprint on the ground, made a little larger so the soft edge shows around it.
        glm::vec3 fx(ax.x, 0, ax.z), fz(az.x, 0, az.z);
        if (glm::length(fx) > 8 || glm::length(fz) > 8) continue;
        // A shadow spreads and fades as its object rises: at a lift of 2 it is 1.55 times the
        // footprint and half as strong, and at 4 it is gone.
        const float grow = 1.35f + 0.1f * std::max(lift, 0.f);
        fx *= grow;
        fz *= grow;
        const float fade = std::clamp(1.f - std::max(lift, 0.f) / 4.f, 0.f, 1.f);
        SpriteQuad q{};
        // A quad starts at its corner, so half of each axis is taken off to centre it. The small
        // height keeps it clear of a floor at y = 0.
        q.origin = glm::vec3(centre.x, 0.005f, centre.z) - fx * 0.5f - fz * 0.5f;
        q.axisX = fx;
        q.axisY = fz;
        q.color = {1, 1, 1, fade};
        q.kind = SpriteKind::Shadow;
        q.param = -1;
        q.texture = 0;
        out.push_back(q);
    }
}

void FrameRenderer::addItems(const std::vector<UiItem>& items, const glm::mat4& viewProj,
                             glm::ivec2 pixels, float overlayScale, bool overlay,
                             std::vector<SpriteQuad>& out) {
    for (const auto& item : items) {
        if (item.color.a <= 0.001f) continue;
        if (item.kind == SpriteKind::Text) {
            float ppu = overlayScale;
            if (!overlay) {
                // Pixels per world unit where the label stands, so it is rendered at the size
                // it shows at.
                const glm::vec3 centre = item.origin + 0.5f * (item.axisX + item.axisY);
                const glm::vec3 up =
                    glm::length(item.axisY) > 0 ? glm::normalize(item.axisY) : glm::vec3(0, 1, 0);
                const glm::vec4 a = viewProj * glm::vec4(centre, 1),
                                b = viewProj * glm::vec4(centre + up, 1);
                // At or behind the eye the division by w would mirror the point or blow up, so the
                // label is dropped.
                if (a.w <= 0 || b.w <= 0) continue;
                const glm::vec2 sa = glm::vec2(a) / a.w, sb = glm::vec2(b) / b.w;
                // Normalised device coordinates span 2 across the framebuffer, hence the half: a
                // difference of 0.2 upwards on 1000 pixels makes 100 pixels per unit.
                ppu = glm::length((sb - sa) * 0.5f * glm::vec2(pixels));
            }
            addLabel(item, ppu, out);
            continue;
        }
        out.push_back({item.origin, item.axisX, item.axisY, item.color, item.kind, item.param, 0});
    }
}

void FrameRenderer::addLabel(const UiItem& item, float ppu, std::vector<SpriteQuad>& out) {
    if (item.text.empty() || item.fontSize <= 0 || ppu <= 0) return;
    const float rw = glm::length(item.axisX), rh = glm::length(item.axisY);
    if (rw <= 0 || rh <= 0) return;
    int px = static_cast<int>(std::lround(item.fontSize * ppu));
    if (px < 4) return;
    // A pointer, because the shrinking step below may replace it with a smaller rendering.
    const TextTexture* t = &text_.get(item.text, px, 0, item.bold);
    if (!t->texture) return;
    // Too wide for its box: render smaller rather than spill over the neighbours.
    const float inner = static_cast<float>(t->width - 2 * t->outline) / ppu;
    if (inner > rw * 1.02f) {
        // Scales by the overshoot and rounds down: 30 pixels with a text width of 3 in a box of 2
        // becomes 20. The minimum of 4 wins over the fit.
        px = std::max(4, static_cast<int>(std::floor(static_cast<float>(px) * rw / inner)));
        t = &text_.get(item.text, px, 0, item.bold);
        if (!t->texture) return;
    }
    const float tw = static_cast<float>(t->width) / ppu, th = static_cast<float>(t->height) / ppu;
    const float o = static_cast<float>(t->outline) / ppu;
    const glm::vec3 ux = item.axisX / rw, uy = item.axisY / rh;
    // The texture carries an outline margin on each side. Left and right alignment push that
    // margin outside the box, so the glyphs themselves meet the edge.
    float x = 0;
    if (item.align == TextAlign::Center)
        x = (rw - tw) * 0.5f;
    else if (item.align == TextAlign::Right)
        x = rw - tw + o;
    else
        x = -o;
    float y = (rh - th) * 0.5f;
    if (item.valign == TextVAlign::Top)
        y = rh - th + o;
    else if (item.valign == TextVAlign::Bottom)
        y = -o;
    float outline = item.param;
    // A negative param means automatic: light text gets an outline, dark text none.
    if (outline < 0) outline = luminance(item.color) > 0.55f ? 0.8f : 0.f;
    out.push_back({item.origin + ux * x + uy * y,
                   ux * tw,
                   uy * th,
                   item.color,
                   SpriteKind::Text,
                   outline,
                   t->texture,
                   {t->u0, t->v0, t->u1, t->v1}});
}

}  // namespace platform
