// Shakes its own object's position when the scene asks, leaving every camera as it is.
#pragma once

#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/tween/tween_ref.h"

class CameraShake : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CameraShake>& t);

    float defaultDuration = 0.25f;
    glm::vec3 defaultStrength{0, 0, 1};

    void Shake(float duration, glm::vec3 strength);

  private:
    // A shake cut short by the next goes back to where it started first, so quick hits never
    // leave the object displaced.
    engine::tween::TweenRef _shake;
};
