// The graphics of one root canvas in draw order, each with the sorting order it draws at and the
// raycaster it belongs to. Shared by the raycaster and the draw list so that what the player
// sees in front is what the pointer hits first.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class GraphicRaycaster;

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

}  // namespace engine
