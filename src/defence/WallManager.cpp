// The stone wall's purchase and its button.
#include "defence/WallManager.h"

#include <string>

#include "core/EnemyChannels.h"
#include "core/Tags.h"
#include "defence/Wall.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"

// Sells the stone wall once and keeps the button in step with that sale. The stored key is the
// only record of the purchase: Start raises the wall again from it, and UpdateButton reads it to
// choose between "MAX" and the price. The button is refreshed at start, on each enemyMoneyEvent
// and after a purchase.
HOLDFAST_REGISTER_COMPONENT(WallManager);

namespace {
constexpr const char* kStoneWallKey = "StoneWall";  // only its presence counts
}

void WallManager::Reflect(engine::TypeBuilder<WallManager>& t) {
    t.field("wood", &WallManager::wood)
        .field("stone", &WallManager::stone)
        .readOnly("button", &WallManager::button)
        .field("price", &WallManager::price);
    t.op("BuyWall", &WallManager::BuyWall).op("UpdateButton", &WallManager::UpdateButton);
}

void WallManager::RaiseStoneWall() {
    // Linking the wood wall to the stone one is what lets the wood wall fall without losing the
    // level; the stone wall's own otherWall is not touched here.
    if (Wall* w = wood.get()) w->otherWall = stone;
    if (Wall* s = stone.get()) s->gameObject().setActive(true);
}

void WallManager::Start() {
    if (world().settings().hasKey(kStoneWallKey)) RaiseStoneWall();
    if (engine::GameObject* b = world().findWithTag(Tags::WallButton))
        button = b->getComponent<engine::Button>();
    if (!button) world().log().error("WallManager: no button tagged WallButton");
    EnemyChannels::enemyMoneyEvent.add(this, &WallManager::UpdateButton);
    if (engine::Button* b = button.get()) b->onClick.add(this, &WallManager::BuyWall);
    UpdateButton();
}

void WallManager::UpdateButton() {
    engine::Button* b = button.get();
    if (!b) return;
    engine::Text* label = b->gameObject().getComponentInChildren<engine::Text>(true);
    if (world().settings().hasKey(kStoneWallKey)) {
        if (label) label->text = "MAX";
        b->interactable = false;
        return;
    }
    if (label) label->text = "$" + std::to_string(price);
    b->interactable =
        Tovik::Common::GameManager::Instance().GetResource(0) >= static_cast<float>(price);
}

void WallManager::BuyWall() {
    auto& game = Tovik::Common::GameManager::Instance();
    const float balance = game.GetResource(0);
    // A balance equal to the price is enough: 500 coins at a price of 500 leave 0.
    if (balance < static_cast<float>(price)) return;
    if (Tovik::Common::LevelManager* level = game.levelManager.get())
        level->SetResource(0, balance - static_cast<float>(price));
    else
        return;  // nowhere to pay: buying for free would be worse than not at all
    RaiseStoneWall();
    // The key has to be set before UpdateButton below, which otherwise would still show the price.
    world().settings().setInt(kStoneWallKey, 1);
    // The purse on disk must agree with the wall bought, whatever ends the run next.
    game.SaveGame();
    world().settings().flush(world().log());
    UpdateButton();
}
