// Ready-made animations of the object that carries it (moves, loops, punches, fades, look-at),
// and the punch and rotation loops that start by themselves each time the object is enabled.
#pragma once

#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/tween/sequence_ref.h"
#include "engine/ui/image.h"

class Tweener : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Tweener>& t);

    engine::Handle<engine::Image> image;  // what FadeColor tweens
    bool punchLoop = false;
    bool rotateLoop = false;
    glm::vec3 punchLoopVector{0.1f, 0.1f, 0.1f};
    glm::vec3 rotateLoopVector{0.1f, 0.1f, 0.1f};

    // World position to `pos`.
    void Move(glm::vec3 pos, float moveTime);
    // Local x to `pos` and back again, for ever.
    void MoveLoop(float pos, float moveTime);
    // Turns by `pos` (Euler degrees, the full amount) every `moveTime` seconds, for ever.
    void RotateLoop(glm::vec3 pos, float moveTime);
    // Local position to `pos`, then the object is deactivated (so a pool can reuse it).
    void MoveAndDisable(glm::vec3 pos, float moveTime);
    // Local position to `pos`, then the object is destroyed.
    void MoveAndDestroy(glm::vec3 pos, float moveTime);
    // Faces the world point `pos` at once.
    void Rotate(glm::vec3 pos);
    void Punch(glm::vec3 punchVector, float punchTime, int vibrato, float elasticity);
    // An endless punch of the scale; replaces (kills) the loop made by the previous call.
    void PunchLoop(glm::vec3 punchVector, float punchTime, int vibrato, float elasticity);
    // Colour of `image`, alpha included, to `_color`.
    void FadeColor(engine::Color _color, float duration);
    // Stops the punch loop where it is.
    void KillSequence();

    void OnEnable() override;

  private:
    engine::tween::SequenceRef _sequence;
};
