// Coin counters: crediting a resource at once, or coin by coin as the coins land.
#include "rewards/CoinsManager.h"

#include <cmath>
#include <cstdint>

#include "core/Tags.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "flow/LevelManager.h"

using Tovik::Common::CoinsManager;

HOLDFAST_REGISTER_COMPONENT_AS(CoinsManager, "CoinsManager");

namespace Tovik::Common {

void CoinsManager::Reflect(engine::TypeBuilder<CoinsManager>& t) {
    // The private settings are scene data too, so they are writable fields.
    t.field("resourceId", &CoinsManager::resourceId)
        .field("startPoint", &CoinsManager::startPoint)
        .field("target", &CoinsManager::target)
        .readOnly("sfxManager", &CoinsManager::sfxManager)
        .field("animatedCoinTemplate", &CoinsManager::animatedCoinTemplate)
        .field("maxCoins", &CoinsManager::maxCoins)
        .within(0, 1000)
        .field("minAnimDuration", &CoinsManager::minAnimDuration)
        .field("maxAnimDuration", &CoinsManager::maxAnimDuration)
        .field("easeType", &CoinsManager::easeType)
        .field("spread", &CoinsManager::spread)
        .readOnly("_levelManager", &CoinsManager::_levelManager);
    t.op("AddCoinsAnimate", &CoinsManager::AddCoinsAnimate).op("AddCoins", &CoinsManager::AddCoins);
}

void CoinsManager::Awake() {
    engine::GameObject* level = world().findWithTag(Tags::LevelManager);
    _levelManager = level ? level->getComponent<LevelManager>() : nullptr;

    engine::GameObject* coin = animatedCoinTemplate.get();
    if (maxCoins > 0 && !coin) {
        world().log().error("CoinsManager: no coin template; coins cannot fly");
        return;
    }
    for (int i = 0; i < maxCoins; ++i) {
        engine::GameObject& copy = world().instantiate(*coin);
        engine::Transform* parent = target ? target->transform().parent() : nullptr;
        copy.transform().setParent(parent, true);
        copy.transform().setLocalScale({1, 1, 1});
        copy.setActive(false);
        coinsQueue.emplace_back(&copy);
    }
}

void CoinsManager::Start() {
    if (engine::GameObject* sfx = world().findWithTag(Tags::SFXManager))
        for (const auto& c : sfx->components())
            if (c->typeInfo().name == "SFXManager") sfxManager = c.get();
    if (LevelManager* level = _levelManager.get())
        level->AddCoinsManager(this);
    else
        world().log().error("CoinsManager: no level controller tagged LevelManager");
}

void CoinsManager::AddCoins(float coinCount) {
    if (LevelManager* level = _levelManager.get())
        level->UpdateResource(resourceId, coinCount);
    else
        world().log().error("CoinsManager: no level controller to credit coins through");
}

void CoinsManager::AddCoinsAnimate(float coinCount) {
    // An endless count would keep the routine skipping forever within one frame.
    if (!std::isfinite(coinCount)) {
        world().log().errorf("CoinsManager: cannot fly {} coins", coinCount);
        return;
    }
    startRoutine(Animate(coinCount));
}

engine::Routine CoinsManager::Animate(float coinCount) {
    co_await engine::seconds(0.1f);
    // Counted in 64 bits: a count past the int range must not wrap round. A coin that finds the
    // queue empty is skipped without a wait, so no coin can come back during the skipping: once
    // the queue is empty every remaining coin would be skipped, and the loop ends there rather
    // than spinning through billions of them within one frame.
    for (std::int64_t i = 0; static_cast<double>(i) < static_cast<double>(coinCount); ++i) {
        if (coinsQueue.empty()) break;
        engine::Handle<engine::GameObject> coin = coinsQueue.front();
        coinsQueue.pop_front();
        if (!coin) continue;
        engine::Random& random = world().random();
        coin->transform().setEulerAngles({0, 0, random.range(0, 180)});
        coin->setActive(true);
        co_await engine::seconds(0.075f);
        if (!coin) continue;
        const float dx = random.range(-spread, spread);
        const float dy = random.range(0.5f, spread / 1.5f);
        coin->transform().setPosition(startPoint->transform().position() + glm::vec3(dx, dy, 0));
        engine::Handle<CoinsManager> self = this;
        engine::tween::move(coin->transform(), target->transform().position(), minAnimDuration)
            .setEase(easeType)
            .setSnapping(false)
            .onComplete([self, coin] {
                if (self && coin) self->Land(*coin);
            });
    }
}

void CoinsManager::Land(engine::GameObject& coin) {
    coin.setActive(false);
    coinsQueue.emplace_back(&coin);
    if (LevelManager* level = _levelManager.get()) level->UpdateResource(resourceId, 1);
}

}  // namespace Tovik::Common
