// The graphic raycaster of a canvas: every raycast-target graphic of its canvas under a screen
// point, front-most first. Graphics of nested canvases belong to it unless the nested canvas has a
// raycaster of its own. Inactive objects, disabled graphics and graphics with raycastTarget off
// are never hit. World-space canvases are hit through their canvas's camera.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ui/canvas_graphics.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;
class Camera;

class GraphicRaycaster : public Component {
  public:
    static void Reflect(TypeBuilder<GraphicRaycaster>& t);

    // World space: skip graphics seen from behind (their front faces away from the camera).
    bool ignoreReversedGraphics = true;

    // Appends the hits under eventData.position to `results`, front-most first: higher sorting
    // order first, then later in draw order (a later sibling, a child over its parent).
    void raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> raycast(glm::vec2 screenPoint) const;

    // The canvas on this object; nullptr when it has none.
    Canvas* canvas() const;
    // The camera for world-space hits; nullptr on an overlay.
    Camera* eventCamera() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    // The root's graphics as last walked, kept while the UI's graphics version and the tree's
    // shape stay as they were (a pointer asks on every frame it moves, and most frames change
    // neither). Nothing in them is read before both are checked.
    mutable std::vector<CanvasGraphic> graphics_;
    mutable CanvasShape shape_;
    mutable const Canvas* walkedRoot_ = nullptr;  // for comparison only
    mutable std::uint64_t walkedVersion_ = 0;
    mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine
