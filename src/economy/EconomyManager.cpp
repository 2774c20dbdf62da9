// The shop half: purchases, price rises and the buy buttons' labels and states.
#include "economy/EconomyManager.h"

#include "board/MergeGrid.h"
#include "board/MergeTable.h"
#include "core/EnemyChannels.h"
#include "core/ManagedListCodec.h"
#include "core/NumberFormat.h"
#include "core/Saturating.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"

using Tovik::Common::GameManager;

// Runs the buy buttons over one price list shared with the game state. Start binds that list
// before anything reads it, then refreshes the buttons and starts the gift timing. Buy checks
// everything first, then adds the token, takes the coins, raises the price and saves. Button i,
// prices[i] and inflations[i] belong together and stand for the token of power i + 1.
HOLDFAST_REGISTER_COMPONENT(EconomyManager);

void EconomyManager::Reflect(engine::TypeBuilder<EconomyManager>& t) {
    t.field("obstacleMoneyMultiplier", &EconomyManager::obstacleMoneyMultiplier)
        .field("grid", &EconomyManager::grid)
        .field("uiBalls", &EconomyManager::uiBalls)
        .field("buttons", &EconomyManager::buttons)
        .field("prices", &EconomyManager::prices)
        .field("inflations", &EconomyManager::inflations)
        .field("minGiftPower", &EconomyManager::minGiftPower)
        .field("priceHardLimit", &EconomyManager::priceHardLimit)
        .field("priceHardLimitIncrease", &EconomyManager::priceHardLimitIncrease)
        .field("giftCoolDown", &EconomyManager::giftCoolDown)
        .readOnly("_giftTimeStart", &EconomyManager::_giftTimeStart)
        .field("giftInfo", &EconomyManager::giftInfo);
    t.op("Buy", &EconomyManager::Buy)
        .op("GiftBoxButton", &EconomyManager::GiftBoxButton)
        .op("GiftBox", &EconomyManager::GiftBox);
}

void EconomyManager::Start() {
    GameManager& state = GameManager::Instance();
    // The first shop to start creates the list; later ones take it over with the prices already
    // raised. Whatever `prices` held before is replaced.
    if (!state.prices) state.prices = std::make_shared<Tovik::Common::ManagedList>();
    prices = state.prices;
    // An empty list gets one price of 0, so the first button's first token is free and the
    // level-start rescue has an entry to read.
    if (prices->Count() == 0) prices->Add(0.0f);
    UpdateButtonAll();
    StartGiftTiming();
    EnemyChannels::enemyMoneyEvent.add(this, &EconomyManager::UpdateButtonAll);
}

float EconomyManager::Coins() const {
    return GameManager::Instance().GetResource(0);
}

bool EconomyManager::HasPrice(int index, bool withInflation) {
    // The sign is tested before the cast, as -1 would turn into a huge unsigned index.
    const bool price = index >= 0 && static_cast<std::size_t>(index) < prices->Count();
    const bool inflation =
        !withInflation || (index >= 0 && static_cast<std::size_t>(index) < inflations.size());
    if (price && inflation) return true;
    world().log().errorf("EconomyManager: button {} has no {} (prices {}, inflations {})", index,
                         price ? "inflation" : "price", prices->Count(), inflations.size());
    return false;
}

void EconomyManager::Buy(int index) {
    if (!grid || !grid->IsAvailable()) return;
    if (!HasPrice(index, true)) return;
    const auto i = static_cast<std::size_t>(index);
    const float coins = Coins();
    // Written as a negated >= so that a NaN balance or price refuses the purchase.
    if (!(coins >= (*prices)[i])) return;
    // Copied before the rise below, so the player pays the price shown on the button.
    const float price = (*prices)[i];
    Tovik::Common::LevelManager* level = GameManager::Instance().levelManager.get();
    if (!level) {
        // Without the level controller the price could not be paid: no free tokens.
        world().log().error("EconomyManager: no level controller to pay through");
        return;
    }
    // Power 0 is the gift box, so bought tokens start at 1.
    grid->AddCell(index + 1);
    level->SetResource(0, coins - price);
    prices->Set(i, Tovik::Common::SaturatingAdd((*prices)[i], inflations[i]));
    // The extra rise applies only when a price lands exactly on the limit. With limit 15 and
    // increase 100, a price of 10 with inflation 5 becomes 15 and then 115; with inflation 6 it
    // becomes 16 and gets no extra.
    if ((*prices)[i] == priceHardLimit)
        prices->Set(i, Tovik::Common::SaturatingAdd((*prices)[i], priceHardLimitIncrease));
    // The board file already holds the new token; the purse and the prices must agree with it
    // on disk, or quitting now would hand the coins back and keep the token.
    GameManager::Instance().SaveGame();
    UpdateButton(index);
}

void EconomyManager::UpdateButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return;
    engine::Button* button = buttons[static_cast<std::size_t>(index)].get();
    // An empty button slot returns before HasPrice, so it logs no error. Inflation is not needed
    // to show a price, only to buy.
    if (!button || !HasPrice(index, false)) return;
    const float price = (*prices)[static_cast<std::size_t>(index)];
    if (auto* label = button->gameObject().getComponentInChildren<engine::Text>())
        label->text = "$" + FormatAmount(price);
    // The same comparison as in Buy, so a balance equal to the price leaves the button pressable.
    button->interactable = Coins() >= price;
}

void EconomyManager::UpdateButtonAll() {
    for (std::size_t i = 0; i < buttons.size(); ++i) UpdateButton(static_cast<int>(i));
}
