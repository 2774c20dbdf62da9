// The money of a kill: the enemy's amount times the shop's multiplier, credited through the coin
// counter and shown as a "$" text rising from where the enemy died.
#pragma once

#include <glm/vec3.hpp>

#include "engine/game_object.h"

class EconomyManager;
class MoneyFXObjectPool;
namespace Tovik::Common {
class CoinsManager;
}

class FeedbackManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FeedbackManager>& t);

    engine::Handle<MoneyFXObjectPool> moneyFxObjectPool;

    // Credits coin × multiplier whether or not a text is shown; `dist` is in the text's parent's
    // units (the world canvas), `time` in seconds.
    void MoneyTextFeedback(glm::vec3 position, int coin, float dist, float time, bool show);

    void Start() override;

  private:
    void ShowText(glm::vec3 position, long long amount, float dist, float time);

    engine::Handle<Tovik::Common::CoinsManager> _coinsManager;
    engine::Handle<EconomyManager> _economyManager;
};
