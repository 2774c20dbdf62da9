// Registration of the start-time bindings.
#include "presentation/SceneStartEvent.h"

HOLDFAST_REGISTER_COMPONENT(SceneStartEvent);

void SceneStartEvent::Reflect(engine::TypeBuilder<SceneStartEvent>& t) {
    t.field("onStart", &SceneStartEvent::onStart);
}
