// The event system's scene object.
#include "engine/ui/event_system.h"

#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine {

// Passes hit queries on to the world's UiEvents and keeps no state of its own. Only the event's
// position is used, and hits go after whatever results already holds.
HOLDFAST_REGISTER_COMPONENT(EventSystem);

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.enabledField();
}

void EventSystem::raycastAll(const PointerEventData& eventData,
                             std::vector<RaycastResult>& results) const {
    auto hits = world().system<UiEvents>().raycastAll(eventData.position);
    results.insert(results.end(), hits.begin(), hits.end());
}

void EventSystem::Awake() {
    world().system<UiEvents>();
}

}  // namespace engine
