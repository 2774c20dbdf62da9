// Trigger volumes: the layer test in front of the three contact operations.
#include "defence/TovikOnTrigger.h"

#include "engine/physics/collider.h"

using Tovik::Common::TovikOnTrigger;

// Each engine contact call finds the object that owns the touching collider, compares its layer
// number with `layer` and hands a match to the virtual OnEnter, OnExit or OnStay. The base
// versions raise the matching event, so an override that still wants it raised must do so itself,
// as Wall does with enterEvent.
HOLDFAST_REGISTER_COMPONENT_AS(TovikOnTrigger, "TovikOnTrigger");

namespace Tovik::Common {

void TovikOnTrigger::Reflect(engine::TypeBuilder<TovikOnTrigger>& t) {
    t.field("onEnterEffect", &TovikOnTrigger::onEnterEffect)
        .field("layer", &TovikOnTrigger::layer)
        .field("enterEvent", &TovikOnTrigger::enterEvent)
        .field("exitEvent", &TovikOnTrigger::exitEvent)
        .readOnly("complete", &TovikOnTrigger::complete);
}

void TovikOnTrigger::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& owner = other.gameObject();
    // `complete` gates entries alone, so exitEvent can be raised for an object whose entry was
    // ignored.
    if (owner.layer() != layer || complete) return;
    OnEnter(owner);
}

void TovikOnTrigger::OnTriggerExit(engine::Collider& other) {
    engine::GameObject& owner = other.gameObject();
    if (owner.layer() != layer) return;
    OnExit(owner);
}

void TovikOnTrigger::OnTriggerStay(engine::Collider& other) {
    engine::GameObject& owner = other.gameObject();
    if (owner.layer() != layer) return;
    OnStay(owner);
}

void TovikOnTrigger::OnEnter(engine::GameObject&) {
    enterEvent.raise();
}

void TovikOnTrigger::OnExit(engine::GameObject&) {
    exitEvent.raise();
}

void TovikOnTrigger::OnStay(engine::GameObject&) {}

}  // namespace Tovik::Common
