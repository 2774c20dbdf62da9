// Registration of the test probe component.
#include "engine/probe.h"

HOLDFAST_REGISTER_COMPONENT(Probe);

void Probe::Reflect(engine::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("counter", &Probe::counter)
        .field("link", &Probe::link)
        .field("peer", &Probe::peer)
        .field("parts", &Probe::parts);
    // The string is the lookup key: invoke("Bump", 0.1f) in the delayed-call test finds the method
    // by this name.
    t.op("Bump", &Probe::Bump).op("Add", &Probe::Add);
}
