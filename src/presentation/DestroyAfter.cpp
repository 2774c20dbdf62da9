// The timed removal.
#include "presentation/DestroyAfter.h"

#include "engine/world.h"

// Start launches a coroutine that waits out the lifetime, then destroys the whole object, not just
// this component.
HOLDFAST_REGISTER_COMPONENT(DestroyAfter);

void DestroyAfter::Reflect(engine::TypeBuilder<DestroyAfter>& t) {
    t.field("lifetime", &DestroyAfter::lifetime);
}

void DestroyAfter::Start() {
    startRoutine(Expire());
}

engine::Routine DestroyAfter::Expire() {
    co_await engine::seconds(lifetime);
    world().destroy(gameObject());
}
