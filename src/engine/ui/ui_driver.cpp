// The driver's UI commands: click a button, find an object on screen.
#include "engine/ui/ui_driver.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine::ui {

// Lets the driver act on objects by reference rather than by pointer position. A click is refused
// with a reason unless the object is active and its button enabled and interactable; it then goes
// straight to the object, so graphics covering it do not block it. Finding an object on screen
// lays out the UI, picks the camera that applies, and projects the position and any rectangle or
// mesh box.
bool clickButton(World& world, GameObject& object, std::string& error) {
    if (!object.activeInHierarchy()) {
        error = "object " + object.name() + " is inactive";
        return false;
    }
    Button* button = object.getComponent<Button>();
    if (!button) {
        error = "object " + object.name() + " has no Button";
        return false;
    }
    if (!button->isActiveAndEnabled()) {
        error = "the Button on " + object.name() + " is disabled";
        return false;
    }
    if (!button->interactable) {
        error = "the Button on " + object.name() + " is not interactable";
        return false;
    }
    std::string ignored;
    // Failing to place the object does not stop the click: the position only fills in the event,
    // and falls back to (0, 0).
    const auto place = screenOf(world, object, ignored);
    world.system<UiEvents>().sendClick(object, place ? place->center : glm::vec2(0));
    return true;
}

namespace {
// Half the extent of each built-in mesh in its own space, as the desktop renderer builds them.
glm::vec3 meshHalfExtent(PrimitiveMesh mesh) {
    // Capsule and cylinder are 2 units tall, the plane is 10 by 10 and flat in y, and the quad is
    // flat in z. Box and sphere share the half-unit cube below.
    switch (mesh) {
        case PrimitiveMesh::Capsule:
            return {0.5f, 1.f, 0.5f};
        case PrimitiveMesh::Cylinder:
            return {0.5f, 1.f, 0.5f};
        case PrimitiveMesh::Plane:
            return {5.f, 0.f, 5.f};
        case PrimitiveMesh::Quad:
            return {0.5f, 0.5f, 0.f};
        case PrimitiveMesh::Box:
        case PrimitiveMesh::Sphere:
            break;
    }
    return glm::vec3(0.5f);
}
}  // namespace

std::optional<ScreenPlacement> screenOf(World& world, GameObject& object, std::string& error) {
    world.system<UiEvents>().layout();
    const glm::vec3 position = object.transform().position();
    Canvas* canvas = object.getComponentInParent<Canvas>();
    // Without a canvas above it, a RectTransform is ignored and the object is placed through the
    // main camera like any other.
    const RectTransform* rect = canvas ? object.getComponent<RectTransform>() : nullptr;
    const bool overlay = canvas && canvas->effectiveRenderMode() == RenderMode::ScreenSpaceOverlay;
    const Camera* camera = overlay ? nullptr : canvas ? canvas->eventCamera() : Camera::main(world);
    if (!overlay && !camera) {
        error = canvas ? "no camera sees the canvas of " + object.name() : "no main camera";
        return std::nullopt;
    }
    auto toScreen = [&](const glm::vec3& p) {
        return overlay ? glm::vec3(p.x, p.y, 0) : camera->worldToScreenPoint(p);
    };
    ScreenPlacement out;
    out.point = toScreen(position);
    out.center = glm::vec2(out.point);
    if (rect) {
        // The box starts inside out, so the first corner sets both ends.
        glm::vec2 lo{1e30f}, hi{-1e30f};
        for (const auto& c : rect->worldCorners()) {
            const glm::vec2 s{toScreen(c)};
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        out.rect = glm::vec4(lo, hi - lo);
        // The centre is projected by itself: under perspective, the middle of the screen box need
        // not be where the rectangle's centre appears.
        out.center = glm::vec2(toScreen(rect->worldCenter()));
    } else if (const MeshRenderer* mesh = object.getComponent<MeshRenderer>(); mesh && camera) {
        // The screen box around the mesh's eight corners: what a layout check compares.
        const glm::vec3 h = meshHalfExtent(mesh->mesh);
        const glm::mat4& m = object.transform().localToWorld();
        glm::vec2 lo{1e30f}, hi{-1e30f};
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the signs of x, y and z: i = 5 (binary 101) is +x,
            // -y, +z.
            const glm::vec3 corner{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            const glm::vec2 s{toScreen(glm::vec3(m * glm::vec4(corner, 1)))};
            lo = glm::min(lo, s);
            hi = glm::max(hi, s);
        }
        // Only the box is set for a mesh; the centre stays at the object's projected position.
        out.rect = glm::vec4(lo, hi - lo);
    }
    return out;
}

}  // namespace engine::ui
