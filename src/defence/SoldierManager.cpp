// Buying soldiers and the buy button's label and state.
#include "defence/SoldierManager.h"

#include <string>

#include "core/EnemyChannels.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"

using Tovik::Common::GameManager;

// Awake restores the soldier count and the price from the settings, and BuySoldier takes the
// payment, raises the count and stores the result. The count runs from 1 to 3, and prices[count -
// 1] is the list entry for the next soldier. UpdateButton only displays this state, after a
// purchase or when enemyMoneyEvent is raised, while BuySoldier makes its own checks and does not
// rely on the button.
HOLDFAST_REGISTER_COMPONENT(SoldierManager);

namespace {
constexpr const char* kPriceKey = "SoldierPrice";
constexpr const char* kCountKey = "SoldierCount";
}  // namespace

void SoldierManager::Reflect(engine::TypeBuilder<SoldierManager>& t) {
    t.field("soldier1", &SoldierManager::soldier1)
        .field("soldier2", &SoldierManager::soldier2)
        .field("button", &SoldierManager::button)
        .field("prices", &SoldierManager::prices)
        .readOnly("_soldierCount", &SoldierManager::_soldierCount)
        .readOnly("_price", &SoldierManager::_price);
    t.op("BuySoldier", &SoldierManager::BuySoldier)
        .op("UpdateButton", &SoldierManager::UpdateButton);
}

void SoldierManager::Awake() {
    engine::Settings& settings = world().settings();
    if (settings.hasKey(kPriceKey)) {
        // A stored price wins over the list, so a changed list shows up only once the next
        // purchase picks a new entry.
        _price = settings.getInt(kPriceKey);
    } else if (!prices.empty()) {
        _price = prices[0];
        settings.setInt(kPriceKey, _price);
    }
    if (settings.hasKey(kCountKey)) {
        _soldierCount = settings.getInt(kCountKey);
        ShowOwned();
    } else {
        // The first soldier comes without a purchase; this count is not stored until one is
        // bought.
        _soldierCount = 1;
    }
    EnemyChannels::enemyMoneyEvent.add(this, &SoldierManager::UpdateButton);
    UpdateButton();
}

void SoldierManager::ShowOwned() {
    // A count of 3 switches on both objects, because after loading neither has been shown by an
    // earlier purchase.
    if (_soldierCount == 3) {
        if (soldier1) soldier1->setActive(true);
        if (soldier2) soldier2->setActive(true);
    } else if (_soldierCount == 2) {
        if (soldier1) soldier1->setActive(true);
    }
}

bool SoldierManager::OnSale() const {
    // With two prices, counts 1 and 2 use entries 0 and 1, and count 3 is sold out. A single price
    // ends the sale at count 2. A count of 0 would wrap to a huge index and also fail.
    return _soldierCount <= 2 && static_cast<std::size_t>(_soldierCount - 1) < prices.size();
}

float SoldierManager::Coins() const {
    return GameManager::Instance().GetResource(0);
}

void SoldierManager::UpdateButton() {
    if (!button) return;
    auto* label = button->gameObject().getComponentInChildren<engine::Text>(true);
    if (!OnSale()) {
        if (label) label->text = "MAX";
        button->interactable = false;
        return;
    }
    if (label) label->text = "$" + std::to_string(_price);
    button->interactable = Coins() >= static_cast<float>(_price);
}

void SoldierManager::BuySoldier() {
    if (!OnSale()) return;
    const float coins = Coins();
    if (coins < static_cast<float>(_price)) return;
    Tovik::Common::LevelManager* level = GameManager::Instance().levelManager.get();
    if (!level) {
        // Without the level controller the price could not be paid: no free soldiers.
        world().log().error("SoldierManager: no level controller to pay through");
        return;
    }
    // Takes the new balance, not the difference: 500 coins at a price of 200 are set to 300.
    level->SetResource(0, coins - static_cast<float>(_price));
    ++_soldierCount;
    engine::Settings& settings = world().settings();
    settings.setInt(kCountKey, _soldierCount);
    // The purse on disk must agree with the soldiers bought, whatever ends the run next.
    GameManager::Instance().SaveGame();
    settings.flush(world().log());
    // The count has already gone up, so buying the second soldier moves on to prices[1]. Past the
    // end of the list the old price stays, but OnSale is false by then and the label reads MAX.
    const auto next = static_cast<std::size_t>(_soldierCount - 1);
    if (next < prices.size()) {
        _price = prices[next];
        settings.setInt(kPriceKey, _price);
    }
    ShowOwned();
    // Comes last so that the new price is compared with the coins left after paying.
    UpdateButton();
}
