// SceneCollector: from engine components to draw items.
#include "platform/render/scene_collector.h"

#include "platform/render/animated_pose.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/camera/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/world.h"

namespace platform {

namespace {

glm::vec4 toVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void alignmentOf(engine::TextAnchor a, UiItem& item) {
    const int i = static_cast<int>(a);
    item.align = static_cast<TextAlign>(i % 3);
    item.valign = static_cast<TextVAlign>(i / 3);
}

}  // namespace

void SceneCollector::warnOnce(engine::World& world, const std::string& what) {
    if (warned_.insert(what).second) world.log().warning(what);
}

void SceneCollector::collect(engine::World& world, glm::vec2 screen, RenderList& out) {
    out.clear();
    collectCamera(world, screen, out);
    // The ground is a backdrop for cameras that look down on the scene; seen from its own level
    // it would only be a stripe across the horizon.
    out.groundPlane = groundPlane && out.camera.position.y > 0.5f;
    collectMeshes(world, out);
    collectParticles(world, out);
    collectUi(world, out);
}

void SceneCollector::collectCamera(engine::World& world, glm::vec2 screen, RenderList& out) {
    if (engine::Camera* cam = engine::Camera::main(world)) {
        out.camera.view = cam->viewMatrix();
        out.camera.projection = cam->projectionMatrix();
        out.camera.position = cam->transform().position();
        out.clearColor = toVec(cam->backgroundColor);
        return;
    }
    // No camera in the scene: look at the origin from behind and above, so something shows.
    const glm::vec3 eye(0, 8, -12);
    const glm::mat4 flip = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    out.camera.view =
        glm::lookAt(eye * glm::vec3(1, 1, -1), glm::vec3(0), glm::vec3(0, 1, 0)) * flip;
    out.camera.projection = glm::perspective(
        glm::radians(60.f), screen.y > 0 ? screen.x / screen.y : 1.f, 0.3f, 1000.f);
    out.camera.position = eye;
}

void SceneCollector::collectMeshes(engine::World& world, RenderList& out) {
    for (engine::MeshRenderer* r : world.findObjectsOfType<engine::MeshRenderer>()) {
        if (r->gameObject().isTemplate()) continue;
        MeshInstance m;
        m.mesh = static_cast<Primitive>(r->mesh);  // the same shapes in the same order
        m.model = r->transform().localToWorld();
        m.color = toVec(r->renderColor());
        // A figure posed by an animator moves as a whole: the pose turns about the animator's
        // object, so parts hung under it (a head, a gun) stay on the body.
        const engine::Animator* a = nullptr;
        if (auto* skinned = r->as<engine::SkinnedMeshRenderer>()) {
            a = skinned->poseAnimator();
            m.color = toVec(skinned->skinColor());
        }
        if (!a) a = r->gameObject().getComponentInParent<engine::Animator>();
        if (a && a->isActiveAndEnabled()) m.model = posedModel(*a, swungLimb(*a, *r, m.model));
        out.meshes.push_back(m);
    }
}

void SceneCollector::collectParticles(engine::World& world, RenderList& out) {
    // Camera-facing quads: the camera's right and up in the world.
    const glm::mat4& v = out.camera.view;
    const glm::vec3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
    for (engine::ParticleSystem* ps : world.findObjectsOfType<engine::ParticleSystem>()) {
        SpriteKind kind = SpriteKind::SoftDot;
        if (!ps->sprite.empty() && !parseSpriteKind(ps->sprite, kind)) {
            warnOnce(world, "no drawing for the particle sprite \"" + ps->sprite +
                                "\"; shown as soft dots");
            kind = SpriteKind::SoftDot;
        }
        for (const engine::Particle& p : ps->particles()) {
            const float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.f, 1.f) : 1.f;
            // Particles shrink a little and fade over the last part of their lives.
            const float fade = 1.f - std::clamp((life - 0.6f) / 0.4f, 0.f, 1.f);
            const float size = p.size * (1.f - 0.3f * life);
            if (size <= 0 || fade <= 0) continue;
            UiItem q;
            q.kind = kind;
            q.origin = p.position - (right + up) * (size * 0.5f);
            q.axisX = right * size;
            q.axisY = up * size;
            q.color = toVec(p.color);
            q.color.a *= fade;
            out.sceneItems.push_back(q);
        }
    }
}

void SceneCollector::collectUi(engine::World& world, RenderList& out) {
    for (const engine::UiDrawItem& d : engine::collectUiDrawList(world)) {
        UiItem item;
        item.origin = d.corners[0];
        item.axisX = d.corners[3] - d.corners[0];
        item.axisY = d.corners[1] - d.corners[0];
        item.color = toVec(d.color);
        const std::string kind = d.kind;
        if (kind == "Text") {
            item.kind = SpriteKind::Text;
            item.text = d.text;
            item.bold = d.bold;
            alignmentOf(d.alignment, item);
            float unitsPerCanvasUnit = d.pixelsPerUnit;
            if (!d.overlay) {
                // World space: the label's size is in canvas units; the axes are in world units.
                const engine::Graphic* g = d.graphic.get();
                const engine::RectTransform* rt = g ? g->rectTransform() : nullptr;
                const float w = rt ? rt->size().x : 0;
                unitsPerCanvasUnit = w > 0 ? glm::length(item.axisX) / w : 0.01f;
            }
            item.fontSize = static_cast<float>(d.fontSize) * unitsPerCanvasUnit;
        } else {
            if (!parseSpriteKind(d.sprite, item.kind)) {
                warnOnce(world,
                         "no drawing for the sprite \"" + d.sprite + "\"; shown as a rounded box");
                item.kind = SpriteKind::RoundedBox;
            }
            if (d.preserveAspect && item.kind != SpriteKind::FilledBar) {
                // Our sprites are square at heart: keep them square inside the rectangle.
                const float w = glm::length(item.axisX), h = glm::length(item.axisY);
                if (w > 0 && h > 0) {
                    const float s = std::min(w, h);
                    const glm::vec3 ux = item.axisX / w, uy = item.axisY / h;
                    item.origin += ux * (w - s) * 0.5f + uy * (h - s) * 0.5f;
                    item.axisX = ux * s;
                    item.axisY = uy * s;
                }
            }
            if (d.imageType == engine::ImageType::Filled) {
                const float f = std::clamp(d.fillAmount, 0.f, 1.f);
                if (item.kind == SpriteKind::FilledBar &&
                    d.fillMethod == engine::FillMethod::Horizontal)
                    item.param = f;
                else if (d.fillMethod == engine::FillMethod::Horizontal)
                    item.axisX *= f;
                else
                    item.axisY *= f;
                if (f <= 0 && item.kind != SpriteKind::FilledBar) continue;
            }
        }
        (d.overlay ? out.overlay : out.sceneItems).push_back(std::move(item));
    }
}

}  // namespace platform
