// Pointer-event records.
#include "engine/ui/pointer_event.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

// Lists the pointer's id and positions for reflection, leaving out the handles and raycast
// results, and finds the camera behind a press.
void PointerEventData::Reflect(StructBuilder<PointerEventData>& b) {
    b.field("pointerId", &PointerEventData::pointerId)
        .field("position", &PointerEventData::position)
        .field("delta", &PointerEventData::delta)
        .field("pressPosition", &PointerEventData::pressPosition);
}

PointerEventData::PointerEventData(EventSystem* system) : eventSystem(system) {}

Camera* PointerEventData::pressEventCamera() const {
    // Goes by the press hit, not the current one, so the answer holds while a drag crosses other
    // canvases.
    Canvas* root = pointerPressRaycast.rootCanvas.get();
    if (!root || root->renderMode != RenderMode::WorldSpace) return nullptr;
    return root->eventCamera();
}

}  // namespace engine
