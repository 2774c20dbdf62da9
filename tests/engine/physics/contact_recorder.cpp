// Registration of the physics test components.
#include "engine/physics/contact_recorder.h"

// Registers the three test components with the engine and exposes one plain field of each by name;
// the recorder's list pointer and hook stay unreflected, so tests set them in code.
HOLDFAST_REGISTER_COMPONENT(ContactRecorder);
HOLDFAST_REGISTER_COMPONENT(FrameMover);
HOLDFAST_REGISTER_COMPONENT(ForwardPusher);

void ContactRecorder::Reflect(engine::TypeBuilder<ContactRecorder>& t) {
    t.field("label", &ContactRecorder::label);
}
void FrameMover::Reflect(engine::TypeBuilder<FrameMover>& t) {
    t.field("step", &FrameMover::step);
}
void ForwardPusher::Reflect(engine::TypeBuilder<ForwardPusher>& t) {
    t.field("speed", &ForwardPusher::speed);
}
