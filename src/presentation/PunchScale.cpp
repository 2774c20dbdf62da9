// The punch: every running stand-alone tween of the transform goes back to its start first.
#include "presentation/PunchScale.h"

#include "engine/transform.h"
#include "engine/tween/tweens.h"

namespace tw = engine::tween;

HOLDFAST_REGISTER_COMPONENT(PunchScale);

void PunchScale::Reflect(engine::TypeBuilder<PunchScale>& t) {
    t.field("punchOnStart", &PunchScale::punchOnStart)
        .field("punchVector", &PunchScale::punchVector)
        .field("punchTime", &PunchScale::punchTime)
        .field("vibrato", &PunchScale::vibrato)
        .field("elasticity", &PunchScale::elasticity);
    t.op("Punch", &PunchScale::Punch);
}

void PunchScale::Punch() {
    // Back to the scale the previous punch started from, so punches never add up.
    tw::rewindAll(transform());
    _lastPunch.kill();
    _lastPunch = tw::punchScale(transform(), punchVector, punchTime, vibrato, elasticity);
}

void PunchScale::Start() {
    if (punchOnStart) Punch();
}
