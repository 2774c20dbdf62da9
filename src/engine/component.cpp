// Components: enabling, routines and delayed calls, through the owning world.
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(Component);

// The base registers nothing: copies carry `enabled` themselves, and each engine component that
// shows it registers it with enabledField().
void Component::Reflect(TypeBuilder<Component>&) {}

unsigned Component::newLookupKind() {
    static std::atomic<unsigned> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& w = world();
    if (awoken_ && owner_->activeInHierarchy() && !w.building() && !destroyed_)
        w.setComponentLive(*this, enabled);
}

RoutineId Component::startRoutine(Routine routine) {
    World& w = world();
    if (!owner_->activeInHierarchy() || destroyed_) {
        w.log().errorf("routine not started: {} is inactive", owner_->name());
        return {};
    }
    return w.routines().start(*this, std::move(routine), w.time(), w.log());
}

void Component::stopRoutine(RoutineId id) {
    world().routines().stop(id);
}
void Component::stopAllRoutines() {
    world().routines().stopAll(*this);
}

void Component::invoke(std::string_view op, float delay) {
    world().invokeLater(*this, std::string(op), delay);
}

}  // namespace engine
