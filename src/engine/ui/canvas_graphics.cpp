// Walking a canvas tree in draw order.
#include "engine/ui/canvas_graphics.h"

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {
void walk(const Transform& t, int order, const GraphicRaycaster* owner,
          std::vector<CanvasGraphic>& out) {
    const GameObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = o.getComponent<Canvas>()) {
        if (!c->enabled()) return;  // a disabled canvas hides its whole tree
        if (c->isRootCanvas() || c->overrideSorting) order = c->sortingOrder;
        // A nested canvas with a raycaster of its own answers for its graphics, even while that
        // raycaster is disabled (then nothing under it is hit).
        if (const auto* r = o.getComponent<GraphicRaycaster>()) owner = r;
    }
    for (const auto& c : o.components())
        if (Graphic* g = c->as<Graphic>(); g && g->isActiveAndEnabled())
            out.push_back({g, order, static_cast<int>(out.size()), owner});
    for (const Transform* child : t.children()) walk(*child, order, owner, out);
}
}  // namespace

std::vector<CanvasGraphic> canvasGraphics(Canvas& root) {
    std::vector<CanvasGraphic> out;
    canvasGraphics(root, out);
    return out;
}

void canvasGraphics(Canvas& root, std::vector<CanvasGraphic>& out) {
    out.clear();
    walk(root.transform(), root.sortingOrder, nullptr, out);
}

}  // namespace engine
