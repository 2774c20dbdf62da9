// The event system's scene object: what game components refer to when they make pointer-event
// records or ask for every hit under a point. The dispatching itself is UiEvents', which runs
// whether or not a scene carries this component.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class EventSystem : public Component {
  public:
    static void Reflect(TypeBuilder<EventSystem>& t);

    // Every hit under eventData.position from every live raycaster, front-most first: overlays in
    // front of world-space canvases, then by sorting order, draw order and distance.
    void raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;

    void Awake() override;
};

}  // namespace engine
