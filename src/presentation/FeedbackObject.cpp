// The one-shot lifetime: only the systems' start lifetimes count, never their durations, delays
// or looping, so a looping effect still goes.
#include "presentation/FeedbackObject.h"

#include "engine/world.h"

namespace Tovik::Common {

HOLDFAST_REGISTER_COMPONENT_AS(FeedbackObject, "FeedbackObject");

void FeedbackObject::Reflect(engine::TypeBuilder<FeedbackObject>& t) {
    t.field("feedbacks", &FeedbackObject::feedbacks);
}

void FeedbackObject::Start() {
    for (engine::ParticleSystem* p : gameObject().getComponentsInChildren<engine::ParticleSystem>())
        feedbacks.emplace_back(p);
    startRoutine(StartDestroy());
}

engine::Routine FeedbackObject::StartDestroy() {
    const float t = FindMaximumLifeTime();
    // With nothing to wait for, the object goes at the end of its first frame rather than
    // lingering for good.
    if (t > 0) co_await engine::seconds(t);
    world().destroy(gameObject());
}

float FeedbackObject::FindMaximumLifeTime() const {
    float x = 0;
    bool first = true;
    for (const auto& h : feedbacks) {
        const engine::ParticleSystem* p = h.get();
        if (!p) continue;
        const float life = p->startLifetime.upperConstant();
        if (first || life > x) x = life;
        first = false;
    }
    return x;
}

}  // namespace Tovik::Common
