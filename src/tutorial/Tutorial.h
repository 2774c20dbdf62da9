// The first-play tutorial: walks a new player through the first buy, arming a soldier, START,
// the second buy and the first merge with hints only (a pulsing buy button, a pointing hand, the
// start button appearing), and stores its step so a restarted game resumes there.
#pragma once

#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/tween/tween_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tutorial/TutoStates.h"

class Tweener;

class Tutorial : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Tutorial>& t);

    static constexpr const char* kStateKey = "TutoState";
    // The coins the second buy waits for.
    static constexpr float kSecondBuyCoins = 15.0f;

    engine::Handle<engine::Button> buyButton;          // carries the Tweener that pulses it
    engine::Handle<engine::Button> startButton;        // its object stays inactive until shown
    engine::Handle<engine::GameObject> tapText;        // not used
    engine::Handle<engine::Transform> attachPosition;  // over the soldier's cell
    TutoStates state = TutoStates::FirstBuy;

    void Start() override;

  private:
    void PlayTuto();
    engine::Routine FirstBuyPassed();
    void AttachGun();
    void AttachGunPassed();
    void SecondBuy();
    void SecondBuyPassed();
    void SelectBall();
    void SelectAnotherBall();
    // Starts the hand hint towards `ballPosition`, replacing a hint still playing.
    void PlayHint(glm::vec3 ballPosition);
    engine::Routine StartAnimation(glm::vec3 ballPosition);

    void Store(TutoStates reached);
    Tweener* BuyTweener() const;
    static int PowerOf(const engine::GameObject& ball);

    engine::Handle<engine::GameObject> _ball;
    engine::Handle<engine::GameObject> _ball2;
    engine::Handle<engine::Image> _hand;

    engine::RoutineId _hint;
    engine::tween::TweenRef _handFade;
    engine::tween::TweenRef _handMove;
};
