// Play and stop, in the set's order; a system destroyed meanwhile is passed over.
#include "presentation/TovikFeedback.h"

namespace Tovik::Common {

HOLDFAST_REGISTER_COMPONENT_AS(TovikFeedback, "TovikFeedback");

void TovikFeedback::Reflect(engine::TypeBuilder<TovikFeedback>& t) {
    t.field("particleSystems", &TovikFeedback::particleSystems);
    t.op("Play", &TovikFeedback::Play).op("Stop", &TovikFeedback::Stop);
}

void TovikFeedback::Play() {
    for (const auto& h : particleSystems)
        if (engine::ParticleSystem* p = h.get()) p->play();
}

void TovikFeedback::Stop() {
    for (const auto& h : particleSystems)
        if (engine::ParticleSystem* p = h.get()) p->stop();
}

}  // namespace Tovik::Common
