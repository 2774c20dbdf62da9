// A coin counter: credits one resource through the level controller, at once or as a stream of
// coins flying to the counter on screen, one unit per landing coin.
#pragma once

#include <deque>

#include "engine/game_object.h"
#include "engine/tween/ease.h"

namespace Tovik::Common {

class LevelManager;

class CoinsManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<CoinsManager>& t);

    int resourceId = 0;
    engine::Handle<engine::GameObject> startPoint;
    engine::Handle<engine::GameObject> target;
    engine::Handle<engine::Component> sfxManager;  // the SFXManager; found at start, not used

    void AddCoinsAnimate(float coinCount);
    void AddCoins(float coinCount);

    void Awake() override;
    void Start() override;

  private:
    engine::Routine Animate(float coinCount);
    void Land(engine::GameObject& coin);

    engine::Handle<engine::GameObject> animatedCoinTemplate;
    int maxCoins = 0;
    std::deque<engine::Handle<engine::GameObject>> coinsQueue;
    float minAnimDuration = 0.0f;
    float maxAnimDuration = 0.0f;
    engine::tween::Ease easeType = engine::tween::kDefaultEase;
    float spread = 0.0f;
    engine::Handle<LevelManager> _levelManager;
};

}  // namespace Tovik::Common
