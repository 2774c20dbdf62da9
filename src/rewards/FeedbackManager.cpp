// Kill money: crediting it and showing it.
#include "rewards/FeedbackManager.h"

#include <string>

#include "core/Tags.h"
#include "economy/EconomyManager.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "presentation/Tweener.h"
#include "rewards/CoinsManager.h"
#include "rewards/MoneyFXObjectPool.h"

HOLDFAST_REGISTER_COMPONENT(FeedbackManager);

void FeedbackManager::Reflect(engine::TypeBuilder<FeedbackManager>& t) {
    t.field("moneyFxObjectPool", &FeedbackManager::moneyFxObjectPool)
        .readOnly("_coinsManager", &FeedbackManager::_coinsManager)
        .readOnly("_economyManager", &FeedbackManager::_economyManager);
}

void FeedbackManager::Start() {
    if (engine::GameObject* o = world().findWithTag(Tags::CoinsManager))
        _coinsManager = o->getComponent<Tovik::Common::CoinsManager>();
    if (engine::GameObject* o = world().findWithTag(Tags::EconomyManager))
        _economyManager = o->getComponent<EconomyManager>();
    if (!_coinsManager) world().log().error("FeedbackManager: no coin counter tagged CoinsManager");
    if (!_economyManager) world().log().error("FeedbackManager: no shop tagged EconomyManager");
}

void FeedbackManager::MoneyTextFeedback(glm::vec3 position, int coin, float dist, float time,
                                        bool show) {
    // Worked out wide: a big walker on a generous multiplier must not wrap to a debt.
    const long long multiplier = _economyManager ? _economyManager->obstacleMoneyMultiplier : 1;
    const long long amount = static_cast<long long>(coin) * multiplier;
    if (show) ShowText(position, amount, dist, time);
    if (_coinsManager) _coinsManager->AddCoins(static_cast<float>(amount));
}

void FeedbackManager::ShowText(glm::vec3 position, long long amount, float dist, float time) {
    // Every text still rising: the money is paid all the same, only this kill goes unshown.
    MoneyFXObjectPool* pool = moneyFxObjectPool.get();
    engine::GameObject* text = pool ? pool->GetPooledObject().get() : nullptr;
    if (!text) return;
    text->transform().setPosition(position);
    text->setActive(true);
    const glm::vec3 from = text->transform().localPosition();
    if (Tweener* tweener = text->getComponent<Tweener>())
        tweener->MoveAndDisable(from + glm::vec3(0, 1, 0) * dist, time);
    else
        text->setActive(false);  // nothing would ever hand it back
    if (auto* label = text->getComponentInChildren<engine::Text>(true))
        label->text = "$" + std::to_string(amount);
}
