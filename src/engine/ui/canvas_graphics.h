// The graphics of one root canvas in draw order, each with the sorting order it draws at and the
// raycaster it belongs to. Shared by the raycaster and the draw list so that what the player
// sees in front is what the pointer hits first.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;
class Transform;

struct CanvasGraphic {
    Graphic* graphic;               // valid until objects change; use within the call that got it
    int sortingOrder;               // of its nearest sorting canvas
    int depth;                      // position in the root's draw order, from 0
    const GraphicRaycaster* owner;  // the raycaster of its nearest canvas that has one, or none
};

// Enabled graphics on active objects under `root` (inclusive), parents before children, siblings
// in order; nothing under a disabled nested canvas.
std::vector<CanvasGraphic> canvasGraphics(Canvas& root);
// The same into `out` (emptied first), for a caller that keeps the list's storage between calls.
void canvasGraphics(Canvas& root, std::vector<CanvasGraphic>& out);

// What a walk of a canvas tree went through that no graphic, canvas or raycaster tells of when
// it changes: the children of each object it entered, and the sorting of each canvas it met.
// Everything else the list depends on (a graphic starting or stopping to draw, a canvas or
// raycaster coming, going, or being switched) moves the UI's graphics version.
struct CanvasShape {
    struct Entered {
        const Transform* transform;
        std::uint32_t childCount;
    };
    struct Sorting {
        const Canvas* canvas;
        int sortingOrder;
        bool overrideSorting;
    };
    std::vector<Entered> entered;            // in walk order
    std::vector<const Transform*> children;  // each entered object's, in turn
    std::vector<Sorting> sortings;
    void clear() {
        entered.clear();
        children.clear();
        sortings.clear();
    }
};
// canvasGraphics, noting the tree's shape as it goes.
void canvasGraphics(Canvas& root, std::vector<CanvasGraphic>& out, CanvasShape& shape);
// Whether the tree still has the shape noted: with no change to the graphics version since,
// a walk would list the same graphics. Reads only what the shape names, in walk order, so an
// object gone since is never reached (its parent's children no longer name it).
bool sameShape(const CanvasShape& shape);

}  // namespace engine
