// The graphic raycaster: hit tests of one canvas's graphics.
#include "engine/ui/graphic_raycaster.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_graphics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/ui_geometry.h"
#include "engine/world.h"

namespace engine {

// Finds which graphics of one canvas lie under a screen point. A raycast turns the point into a
// ray, walks a kept list of the root canvas's graphics, tests those this raycaster owns and
// appends the sorted hits to the caller's list. The list and the hit buffer are members changed
// even by const calls, so two raycasts on one raycaster must not overlap.
HOLDFAST_REGISTER_COMPONENT(GraphicRaycaster);

void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& t) {
    t.field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics).enabledField();
}

void GraphicRaycaster::Awake() {
    UiEvents& ui = world().system<UiEvents>();
    ui.track(*this);
    ui.graphicsChanged();  // a nested canvas's raycaster takes its graphics over
}

void GraphicRaycaster::OnDestroy() {
    // Ownership of graphics depends on which canvases have a raycaster, so lists made while this
    // one existed must be walked again.
    world().system<UiEvents>().graphicsChanged();
}

Canvas* GraphicRaycaster::canvas() const {
    return getComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    if (!c || c->effectiveRenderMode() != RenderMode::WorldSpace) return nullptr;
    return c->eventCamera();
}

void GraphicRaycaster::raycast(const PointerEventData& eventData,
                               std::vector<RaycastResult>& results) const {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled() || !own->isActiveAndEnabled()) return;
    Canvas& root = own->rootCanvas();
    const bool overlay = root.renderMode == RenderMode::ScreenSpaceOverlay;
    const Camera* camera = overlay ? nullptr : own->eventCamera();
    if (!overlay && !camera) return;  // nothing sees this canvas
    const Ray ray = uiPointerRay(eventData.position, camera);
    // The overlay value is only a filler: the facing test that reads it is skipped there.
    const glm::vec3 viewForward = camera ? camera->transform().forward() : glm::vec3(0, 0, 1);

    std::vector<RaycastResult>& hits = hits_;
    hits.clear();
    const std::uint64_t version = world().system<UiEvents>().graphicsVersion();
    // The shape comparison comes last, so it runs only when the root and version both match. A new
    // walk refills the graphics and the shape, and the root and version must be stored with them
    // or the next call would judge the list by old keys.
    if (walkedRoot_ != &root || walkedVersion_ != version || !sameShape(shape_)) {
        canvasGraphics(root, graphics_, shape_);
        walkedRoot_ = &root;
        walkedVersion_ = version;
    }
    for (const CanvasGraphic& cg : graphics_) {
        Graphic& g = *cg.graphic;
        // The list covers the whole root canvas, so it also holds graphics that belong to other
        // raycasters.
        if (cg.owner != this || !g.raycastTarget) continue;
        const RectTransform* rect = g.rectTransform();
        if (!rect) continue;
        const glm::vec3 normal = rect->transform().forward();
        // A graphic faces the camera when its forward points the same way as the camera's: a dot
        // product of 1 is kept, while 0 (edge-on) and below are skipped.
        if (!overlay && ignoreReversedGraphics && glm::dot(viewForward, normal) <= 0) continue;
        const auto hit = uiPlaneHit(*rect, ray, normal);
        if (!hit || !rect->rect().contains(glm::vec2(hit->local))) continue;
        RaycastResult r;
        r.gameObject = &g.gameObject();
        r.graphic = &g;
        r.module = const_cast<GraphicRaycaster*>(this);
        r.rootCanvas = &root;
        r.distance = overlay ? 0.f : hit->distance;
        r.worldPosition = hit->world;
        r.screenPosition = eventData.position;
        r.sortingOrder = cg.sortingOrder;
        r.depth = cg.depth;
        r.overlay = overlay;
        hits.push_back(std::move(r));
    }
    // Hits with (sorting order, depth) of (1, 5), (2, 0), (1, 9) come out as (2, 0), (1, 9), (1,
    // 5); full ties keep the order of the walk.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    // Only this call's hits were sorted; whatever the caller's list already held stays ahead of
    // them.
    results.insert(results.end(), hits.begin(), hits.end());
    hits.clear();
}

std::vector<RaycastResult> GraphicRaycaster::raycast(glm::vec2 screenPoint) const {
    // The position is the only part of the record that the other overload reads.
    PointerEventData e;
    e.position = screenPoint;
    std::vector<RaycastResult> out;
    raycast(e, out);
    return out;
}

}  // namespace engine
