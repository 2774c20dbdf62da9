// The tween kit: each operation is one tween of the carrying transform (or of the image).
#include "presentation/Tweener.h"

#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace tw = engine::tween;

// Each operation starts its effect and returns at once, leaving the tween to run on its own. Only
// PunchLoop keeps a reference, in _sequence, so KillSequence ends that loop and no other tween.
// OnEnable can start the punch and rotation loops from the fields, without a call from the scene.
HOLDFAST_REGISTER_COMPONENT(Tweener);

void Tweener::Reflect(engine::TypeBuilder<Tweener>& t) {
    t.field("image", &Tweener::image)
        .field("punchLoop", &Tweener::punchLoop)
        .field("rotateLoop", &Tweener::rotateLoop)
        .field("punchLoopVector", &Tweener::punchLoopVector)
        .field("rotateLoopVector", &Tweener::rotateLoopVector)
        .readOnly("_sequence", &Tweener::_sequence);
    t.op("Move", &Tweener::Move)
        .op("MoveLoop", &Tweener::MoveLoop)
        .op("RotateLoop", &Tweener::RotateLoop)
        .op("MoveAndDisable", &Tweener::MoveAndDisable)
        .op("MoveAndDestroy", &Tweener::MoveAndDestroy)
        .op("Rotate", &Tweener::Rotate)
        .op("Punch", &Tweener::Punch)
        .op("PunchLoop", &Tweener::PunchLoop)
        .op("FadeColor", &Tweener::FadeColor)
        .op("KillSequence", &Tweener::KillSequence);
}

void Tweener::Move(glm::vec3 pos, float moveTime) {
    tw::move(transform(), pos, moveTime);
}

// Here pos is a local x coordinate, not an offset. The -1 repeats without end, and Yoyo runs every
// second pass backwards, so the object swings between its starting x and pos.
void Tweener::MoveLoop(float pos, float moveTime) {
    tw::moveLocalX(transform(), pos, moveTime).setLoops(-1, tw::LoopType::Yoyo);
}

// Being relative, pos is the angle to turn by, not the rotation to reach. FastBeyond360 allows
// turns of 360 degrees or more, and linear easing keeps the speed even where one pass meets the
// next.
void Tweener::RotateLoop(glm::vec3 pos, float moveTime) {
    tw::rotate(transform(), pos, moveTime, tw::RotateMode::FastBeyond360)
        .setEase(tw::Ease::Linear)
        .setLoops(-1)
        .setRelative();
}

// The target is in local space, unlike that of Move. The callback holds a handle instead of this,
// so it can tell whether the object still exists when the move ends.
void Tweener::MoveAndDisable(glm::vec3 pos, float moveTime) {
    engine::Handle<engine::GameObject> self(gameObject());
    tw::moveLocal(transform(), pos, moveTime).onComplete([self] {
        if (self) self->setActive(false);
    });
}

void Tweener::MoveAndDestroy(glm::vec3 pos, float moveTime) {
    engine::Handle<engine::GameObject> self(gameObject());
    tw::moveLocal(transform(), pos, moveTime).onComplete([self] {
        // Destruction waits for the move to complete; if the object has gone by then, nothing is
        // done.
        if (self) self->world().destroy(*self);
    });
}

// Turns at once, with no tween: pos is a point to face, not a set of angles.
void Tweener::Rotate(glm::vec3 pos) {
    transform().lookAt(pos);
}

void Tweener::Punch(glm::vec3 punchVector, float punchTime, int vibrato, float elasticity) {
    tw::punchScale(transform(), punchVector, punchTime, vibrato, elasticity);
}

void Tweener::PunchLoop(glm::vec3 punchVector, float punchTime, int vibrato, float elasticity) {
    // Ends the previous loop first, so repeated calls leave one punch loop held here instead of
    // several working on the same scale.
    _sequence.kill();
    _sequence = tw::sequence(world());
    tw::TweenRef punch = tw::punchScale(transform(), punchVector, punchTime, vibrato, elasticity)
                             .setLoops(-1, tw::LoopType::Restart);
    _sequence.append(punch);
}

void Tweener::FadeColor(engine::Color _color, float duration) {
    if (!image) return;
    // The lambdas use this copy and not the image field, so the fade stays with the image it began
    // on even if the field is later changed.
    engine::Handle<engine::Image> target = image;
    tw::colorTo(
        world(), *image, [target] { return target ? target->color : engine::Color{}; },
        [target](const engine::Color& c) {
            if (target) target->color = c;
        },
        _color, duration);
}

void Tweener::KillSequence() {
    _sequence.kill();
}

// The loops can run together because one changes the scale and the other the rotation. A punch
// pass takes 1 second and a rotation pass 2.
void Tweener::OnEnable() {
    if (punchLoop) PunchLoop(punchLoopVector, 1, 1, 0.5f);
    if (rotateLoop) RotateLoop(rotateLoopVector, 2);
}
