// Walkers: the walk, hits, death and the reward.
#include "defence/Enemy.h"

#include <string>
#include <vector>

#include "core/Tags.h"
#include "core/WallChannels.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "presentation/PunchScale.h"
#include "presentation/SFXManager.h"
#include "rewards/FeedbackManager.h"

namespace tw = engine::tween;

HOLDFAST_REGISTER_COMPONENT(Enemy);

namespace {
const engine::Color kHitColor{0.9372549f, 0.3882353f, 0.3490196f, 1};
const engine::Color kDeadColor{0.5f, 0.5f, 0.5f, 1};
// Lacking checks for this state and Start plays it, so both must go on using the one name.
constexpr const char* kRunState = "Zombie Run";
}  // namespace

void Enemy::Reflect(engine::TypeBuilder<Enemy>& t) {
    t.field("hitParticle", &Enemy::hitParticle)
        .field("enemyDestroyEvent", &Enemy::enemyDestroyEvent)
        .field("health", &Enemy::health)
        .field("target", &Enemy::target)
        .field("player", &Enemy::player)
        .field("moveTime", &Enemy::moveTime)
        .readOnly("moveSequnce", &Enemy::moveSequnce)
        .readOnly("_death", &Enemy::_death)
        .readOnly("_health", &Enemy::_health)
        .readOnly("_feedbackManager", &Enemy::_feedbackManager);
    t.op("TakeDamage", &Enemy::TakeDamage).op("StartMoving", &Enemy::StartMoving);
    t.requirements([](const Enemy& e) { return e.Lacking(); });
}

// Returns one line such as "needs a collider, a Rigidbody", or an empty string when nothing is
// lacking.
std::string Enemy::Lacking() const {
    // Everything the walk, the hits and the death reach for without asking again.
    const engine::GameObject& self = gameObject();
    std::vector<std::string> missing;
    if (!self.getComponent<engine::Collider>()) missing.emplace_back("a collider");
    if (!self.getComponent<engine::Rigidbody>()) missing.emplace_back("a Rigidbody");
    if (!self.getComponent<PunchScale>()) missing.emplace_back("a PunchScale");
    if (!self.getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        missing.emplace_back("a SkinnedMeshRenderer (the body) on it or below");
    const engine::Animator* model = self.getComponentInChildren<engine::Animator>(true);
    const engine::AnimatorController* controller = model ? model->controllerData() : nullptr;
    if (!model) {
        missing.emplace_back("an Animator (the model) on it or below");
    } else if (!controller || controller->layers.empty()) {
        missing.emplace_back("an animator controller for its Animator");
    } else {
        // Only the first layer is searched, so a run state or death trigger found on another layer
        // does not count.
        const auto& layer = controller->layers[0];
        if (layer.find(kRunState) < 0) missing.emplace_back("the animator state \"Zombie Run\"");
        // These names must match the ones Death builds from "death" and a random 0 or 1.
        for (const char* trigger : {"death0", "death1"}) {
            bool found = false;
            for (const auto& t : layer.transitions) found = found || t.trigger == trigger;
            if (!found) missing.push_back(std::string("the animator trigger \"") + trigger + "\"");
        }
    }
    std::string out;
    for (const std::string& m : missing) out += (out.empty() ? "needs " : ", ") + m;
    return out;
}

engine::Animator* Enemy::Model() const {
    return gameObject().getComponentInChildren<engine::Animator>(true);
}

// Hits are taken from `_health`, while `health` keeps the full starting value because Death passes
// it on as the reward.
void Enemy::Start() {
    _health = health;
    if (auto* body = gameObject().getComponentInChildren<engine::SkinnedMeshRenderer>(true))
        _mat = &body->material();
    if (engine::GameObject* feedback = world().findWithTag(Tags::FeedbackManager))
        _feedbackManager = feedback->getComponent<FeedbackManager>();
    // The random last argument differs from walker to walker, so a group does not run in step.
    if (engine::Animator* model = Model())
        model->play(kRunState, 0, world().random().range(0.f, 10.f));
    WallChannels::levelFailEvent.add(this, &Enemy::GameOver);
}

// Builds the walk as one sequence: straight to the line, a turn of the model, then on to the
// player point. Both points are needed; if both are absent, the log names the line.
void Enemy::StartMoving() {
    if (!target || !player) {
        world().log().errorf("Enemy {}: no {} to walk to", gameObject().name(),
                             target ? "player point" : "line");
        return;
    }
    // A second call replaces the walk, since two live sequences would both move the same
    // transform.
    moveSequnce.kill();
    moveSequnce = tw::sequence(world());
    moveSequnce.setTarget(gameObject());
    // Both positions are read once here, so the walk does not follow a point that moves later.
    const glm::vec3 line = target->position();
    const glm::vec3 end = player->position();
    // Only z changes on this leg, so walkers keep their own x and height until they reach the
    // line.
    moveSequnce.append(
        tw::moveZ(transform(), line.z, moveTime).setEase(tw::Ease::Linear).setSnapping(false));
    if (engine::Animator* model = Model())
        moveSequnce.append(tw::lookAt(model->transform(), end, 0.25f));
    // This leg lasts 3 seconds whatever the distance, so a walker further from the player point
    // moves faster.
    moveSequnce.append(tw::move(transform(), end, 3).setEase(tw::Ease::Linear).setSnapping(false));
}

// Hits after death are ignored, so a walker lying on the ground cannot be killed and paid for
// again. The sound, punch and particles also play for the fatal hit, but the colour flash does
// not.
void Enemy::TakeDamage(int damage) {
    if (_death) return;
    _health -= damage;
    if (engine::GameObject* sfx = world().findWithTag(Tags::SFXManager))
        if (auto* sounds = sfx->getComponent<SFXManager>()) sounds->HitSfx();
    if (auto* punch = getComponent<PunchScale>()) punch->Punch();
    if (engine::ParticleSystem* particles = hitParticle.get()) particles->play();
    if (_health <= 0) {
        Kill();
        return;
    }
    if (engine::Material* mat = _mat.get()) {
        // Completing the old flash before killing it leaves the colour at that flash's end value.
        // Killed halfway, it would leave a tinted colour for the next flash to start from.
        _flash.complete();
        _flash.kill();
        _flash = tw::color(world(), *mat, kHitColor, 0.1f)
                     .setEase(tw::Ease::InFlash, 2, 0)
                     .setAutoKill(false);
    }
}

// Listeners are told before Death starts, so they receive the walker with its collider and
// Rigidbody still in place.
void Enemy::Kill() {
    moveSequnce.kill();
    enemyDestroyEvent.raise(this);
    startRoutine(Death());
}

// Runs as a routine: everything up to the wait happens at the kill, then the body lies for 4
// seconds, shrinks for 1 and is destroyed.
engine::Routine Enemy::Death() {
    _death = true;
    // With collider and Rigidbody gone, the corpse no longer takes part in physics while it lies
    // there.
    if (auto* collider = getComponent<engine::Collider>()) collider->setEnabled(false);
    if (auto* body = getComponent<engine::Rigidbody>()) world().destroy(*body);
    // Both ends are included, so the trigger is either death0 or death1.
    const int fall = world().random().rangeInclusive(0, 1);
    if (engine::Animator* model = Model()) model->setTrigger("death" + std::to_string(fall));
    if (engine::Material* mat = _mat.get()) {
        // A flash still running would write the same material colour as the fade to grey.
        _flash.kill();
        tw::color(world(), *mat, kDeadColor, 0.5f);
    }
    // The reward is the starting `health`, not what is left: a walker of 30 hit for 35 has
    // `_health` -5 and still passes 30.
    if (FeedbackManager* feedback = _feedbackManager.get())
        feedback->MoneyTextFeedback(transform().position(), health, 200, 1, true);
    else
        world().log().errorf(
            "Enemy {}: no money feedback tagged FeedbackManager; the kill pays "
            "nothing",
            gameObject().name());
    // Must stay after the feedback call, as listeners expect the reward to be credited already. It
    // is raised even when no feedback was found.
    enemyMoneyEvent.raise();
    co_await engine::seconds(4);
    // The callback runs a second later, after this routine has ended, so it holds its own handle
    // and does nothing if the object is already gone.
    engine::Handle<engine::GameObject> self(gameObject());
    tw::scale(transform(), {0, 0, 0}, 1).onComplete([self] {
        if (self) self->world().destroy(*self);
    });
}

// Called when the level is lost. Only the walk stops; the walker can still be hit and die, since
// `_death` is not set.
void Enemy::GameOver() {
    moveSequnce.kill();
}
