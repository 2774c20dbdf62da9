// The tutorial's steps, driven by the board's additions, the soldiers' attach channel and the
// kills' money channel.
#include "tutorial/Tutorial.h"

#include "board/CellElementController.h"
#include "board/MergeGrid.h"
#include "core/EnemyChannels.h"
#include "core/SoldierCellChannels.h"
#include "core/Tags.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "presentation/Tweener.h"

namespace tw = engine::tween;

HOLDFAST_REGISTER_COMPONENT(Tutorial);

namespace {
// Where the hand rests relative to a ball: above it and towards the camera, so the fingertip
// sits on the ball rather than hiding it.
constexpr glm::vec3 kHandOffset{0, 20, -30};
}  // namespace

// The `state` field is only the step to begin from: Start replaces it when a valid step is stored.
void Tutorial::Reflect(engine::TypeBuilder<Tutorial>& t) {
    t.field("buyButton", &Tutorial::buyButton)
        .field("startButton", &Tutorial::startButton)
        .field("tapText", &Tutorial::tapText)
        .field("attachPosition", &Tutorial::attachPosition)
        .field("state", &Tutorial::state)
        .readOnly("_ball", &Tutorial::_ball)
        .readOnly("_ball2", &Tutorial::_ball2)
        .readOnly("_hand", &Tutorial::_hand);
}

// Restores the stored step and what that step had set up, then leaves progress to the channels. A
// game resumed at AttachGun shows its hint only when addCellEvent is next raised.
void Tutorial::Start() {
    engine::Settings& settings = world().settings();
    if (settings.hasKey(kStateKey)) {
        const int stored = settings.getInt(kStateKey);
        // Stored 1 to 6 become steps 0 to 5, so a stored 3 is SecondBuy. Any other number keeps
        // the step already in `state`.
        if (stored >= 1 && stored <= 6) state = static_cast<TutoStates>(stored - 1);
    }
    if (state != TutoStates::FirstBuy)
        if (Tweener* pulse = BuyTweener()) pulse->KillSequence();
    _hand = gameObject().getComponentInChildren<engine::Image>(true);
    if (_hand) _hand->setEnabled(false);
    MergeGrid::addCellEvent.add(this, &Tutorial::PlayTuto);
    const int stored = settings.getInt(kStateKey, 0);
    if (stored > 2 && startButton) startButton->gameObject().setActive(true);
    // Subscriptions are not stored, so the one AttachGunPassed made has to be made again. Only
    // stored 3, SecondBuy, waits for money.
    if (stored == 3) EnemyChannels::enemyMoneyEvent.add(this, &Tutorial::SecondBuy);
}

// Runs on each raise of addCellEvent; the same event means something different at each step, so
// `state` picks the handler.
void Tutorial::PlayTuto() {
    switch (state) {
        case TutoStates::FirstBuy:
            startRoutine(FirstBuyPassed());
            break;
        case TutoStates::AttachGun:
            AttachGun();
            break;
        case TutoStates::SecondBuy:
            SecondBuy();
            break;
        case TutoStates::SecondBuyReady:
            SecondBuyPassed();
            break;
        case TutoStates::MergeGun:
        case TutoStates::Done:
            break;
    }
}

engine::Routine Tutorial::FirstBuyPassed() {
    if (Tweener* pulse = BuyTweener()) pulse->KillSequence();
    // Stored before the wait: an element added during the half second then goes to AttachGun
    // instead of starting this routine again.
    Store(TutoStates::AttachGun);
    co_await engine::seconds(0.5f);
    AttachGun();
}

void Tutorial::AttachGun() {
    // The hint replays on every element added; one subscription is enough, and a second would
    // run the attach step twice in one raise.
    SoldierCellChannels::attachGunEvent.remove(this, &Tutorial::AttachGunPassed);
    SoldierCellChannels::attachGunEvent.add(this, &Tutorial::AttachGunPassed);
    SelectBall();
    // SelectBall may already have started a hint towards a matching ball; this one replaces it, so
    // the hand points at the soldier's cell.
    if (attachPosition) PlayHint(attachPosition->localPosition());
}

void Tutorial::AttachGunPassed() {
    SoldierCellChannels::attachGunEvent.remove(this, &Tutorial::AttachGunPassed);
    Store(TutoStates::SecondBuy);
    if (startButton) startButton->gameObject().setActive(true);
    // Removing first keeps this to one subscription.
    EnemyChannels::enemyMoneyEvent.remove(this, &Tutorial::SecondBuy);
    EnemyChannels::enemyMoneyEvent.add(this, &Tutorial::SecondBuy);
}

void Tutorial::SecondBuy() {
    // With 14 coins it returns and stays subscribed, to be asked again at the next kill; with 15
    // it goes on and unsubscribes.
    if (Tovik::Common::GameManager::Instance().GetResource(0) < kSecondBuyCoins) return;
    EnemyChannels::enemyMoneyEvent.remove(this, &Tutorial::SecondBuy);
    if (Tweener* pulse = BuyTweener()) pulse->PunchLoop(pulse->punchLoopVector, 1, 1, 0.5f);
    Store(TutoStates::SecondBuyReady);
}

void Tutorial::SecondBuyPassed() {
    if (Tweener* pulse = BuyTweener()) pulse->KillSequence();
    Store(TutoStates::MergeGun);
    SelectBall();
    // SelectBall returns before its own search when it meets a ball above power 2; this call still
    // looks for a partner to the remembered ball.
    SelectAnotherBall();
}

// The last tagged ball wins: powers 1, 2, 1 select the third. One ball above power 2 ends the
// selection without moving the hand.
void Tutorial::SelectBall() {
    for (engine::GameObject* ball : world().findAllWithTag(Tags::UIBall)) {
        if (PowerOf(*ball) > 2) return;
        _ball = ball;
    }
    if (!_ball) return;
    // Local positions are copied from one object to another, so the hand lands right only if both
    // parents share the same space.
    transform().setLocalPosition(_ball->transform().localPosition() + kHandOffset);
    SelectAnotherBall();
}

void Tutorial::SelectAnotherBall() {
    if (!_ball) return;
    const int power = PowerOf(*_ball);
    for (engine::GameObject* ball : world().findAllWithTag(Tags::UIBall)) {
        if (ball == _ball.get() || PowerOf(*ball) != power) continue;
        _ball2 = ball;
        break;
    }
    if (_ball2) PlayHint(_ball2->transform().localPosition() + kHandOffset);
}

void Tutorial::PlayHint(glm::vec3 ballPosition) {
    // Two hints at once would pull the hand between two targets.
    if (_hint) stopRoutine(_hint);
    // The tweens run on their own once started, so stopping the routine is not enough to free the
    // hand.
    _handFade.kill();
    _handMove.kill();
    _hint = startRoutine(StartAnimation(ballPosition));
}

// The hand shows at its resting place for a second, travels for 1.5 seconds, then fades over 2.
engine::Routine Tutorial::StartAnimation(glm::vec3 ballPosition) {
    if (!_hand) co_return;
    _handFade = tw::fade(*_hand, 1, 0.1f);
    _hand->setEnabled(true);
    co_await engine::seconds(1.0f);
    engine::Handle<engine::Image> hand = _hand;
    engine::Handle<Tutorial> self(this);
    _handMove = tw::moveLocal(transform(), ballPosition, 1.5f).onComplete([self, hand] {
        // The component or the image may be gone when the move completes, hence the handles.
        // Keeping the fade in _handFade lets the next PlayHint kill it.
        if (self && hand) self->_handFade = tw::fade(*hand, 0, 2.0f);
    });
}

// Memory and settings change together here. The + 1 keeps 0 free to mean that nothing is stored:
// MergeGun, value 4, is written as 5.
void Tutorial::Store(TutoStates reached) {
    state = reached;
    world().settings().setInt(kStateKey, static_cast<int>(reached) + 1);
}

Tweener* Tutorial::BuyTweener() const {
    return buyButton ? buyButton->gameObject().getComponent<Tweener>() : nullptr;
}

int Tutorial::PowerOf(const engine::GameObject& ball) {
    // A tagged object without an element reads as power 0, like a box: it never stops the
    // search, and never crashes it.
    const auto* element = ball.getComponent<CellElementController>();
    return element ? element->power : 0;
}
