// The shake: ten random shakes fading out, each turned by up to 15 degrees.
#include "presentation/CameraShake.h"

#include "engine/transform.h"
#include "engine/tween/tweens.h"

namespace tw = engine::tween;

// Runs one position shake at a time on the component's own transform, keeping its tween so the
// next call can undo it.
HOLDFAST_REGISTER_COMPONENT(CameraShake);

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& t) {
    t.field("defaultDuration", &CameraShake::defaultDuration)
        .field("defaultStrength", &CameraShake::defaultStrength);
    t.op("Shake", &CameraShake::Shake);
}

void CameraShake::Shake(float duration, glm::vec3 strength) {
    // Rewind before the kill, or the new shake would start from the displaced position.
    if (_shake.active()) _shake.rewind();
    _shake.kill();
    _shake = tw::shakePosition(transform(), duration, strength, 10, 15, false, true,
                               tw::ShakeMode::Random);
}
