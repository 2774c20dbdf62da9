// Walking a canvas tree in draw order.
#include "engine/ui/canvas_graphics.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"

namespace engine {

namespace {
void walk(const Transform& t, int order, const GraphicRaycaster* owner,
          std::vector<CanvasGraphic>& out, CanvasShape* shape) {
    const GameObject& o = t.gameObject();
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = o.getComponent<Canvas>()) {
        if (shape) shape->sortings.push_back({c, c->sortingOrder, c->overrideSorting});
        if (!c->enabled()) return;  // a disabled canvas hides its whole tree
        if (c->isRootCanvas() || c->overrideSorting) order = c->sortingOrder;
        // A nested canvas with a raycaster of its own answers for its graphics, even while that
        // raycaster is disabled (then nothing under it is hit).
        if (const auto* r = o.getComponent<GraphicRaycaster>()) owner = r;
    }
    for (const auto& c : o.components())
        if (Graphic* g = c->as<Graphic>(); g && g->isActiveAndEnabled())
            out.push_back({g, order, static_cast<int>(out.size()), owner});
    const std::vector<Transform*>& children = t.children();
    if (shape) {
        shape->entered.push_back({&t, static_cast<std::uint32_t>(children.size())});
        shape->children.insert(shape->children.end(), children.begin(), children.end());
    }
    for (const Transform* child : children) walk(*child, order, owner, out, shape);
}
}  // namespace

std::vector<CanvasGraphic> canvasGraphics(Canvas& root) {
    std::vector<CanvasGraphic> out;
    canvasGraphics(root, out);
    return out;
}

void canvasGraphics(Canvas& root, std::vector<CanvasGraphic>& out) {
    out.clear();
    walk(root.transform(), root.sortingOrder, nullptr, out, nullptr);
}

void canvasGraphics(Canvas& root, std::vector<CanvasGraphic>& out, CanvasShape& shape) {
    out.clear();
    shape.clear();
    walk(root.transform(), root.sortingOrder, nullptr, out, &shape);
}

bool sameShape(const CanvasShape& shape) {
    std::size_t next = 0;
    for (const CanvasShape::Entered& e : shape.entered) {
        const std::vector<Transform*>& now = e.transform->children();
        if (now.size() != e.childCount ||
            !std::equal(now.begin(), now.end(), shape.children.begin() + next))
            return false;
        next += e.childCount;
    }
    for (const CanvasShape::Sorting& s : shape.sortings)
        if (s.canvas->sortingOrder != s.sortingOrder ||
            s.canvas->overrideSorting != s.overrideSorting)
            return false;
    return true;
}

}  // namespace engine
