// The level's shop: buy buttons that put weapon tokens on the merge board for rising prices, the
// gift boxes, and the coin multiplier of the kill rewards.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Channel.h"
#include "core/ManagedList.h"
#include "economy/GiftInfo.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "engine/ui/button.h"

class MergeGrid;
class MergeTable;

class EconomyManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<EconomyManager>& t);

    int obstacleMoneyMultiplier = 1;
    static inline float maxGiftCooldown = 180.0f;
    static inline Channel<std::string, float> giftBuyEvent;
    engine::Handle<MergeGrid> grid;
    engine::Handle<MergeTable> uiBalls;
    std::vector<engine::Handle<engine::Button>> buttons;
    // From the shop's start on, the game state's own list: a rise here is a rise there.
    std::shared_ptr<Tovik::Common::ManagedList> prices =
        std::make_shared<Tovik::Common::ManagedList>();
    std::vector<float> inflations;
    int minGiftPower = 1;
    float priceHardLimit = 0.0f;
    float priceHardLimitIncrease = 0.0f;
    float giftCoolDown = 300.0f;

  private:
    std::string _giftTimeStart;

  public:
    std::vector<GiftInfo> giftInfo;

    // Buys one token of power index + 1 for prices[index], if the board has room and the
    // balance covers the price.
    void Buy(int index);

    // The gift button: a box holding a power from minGiftPower to `power` once the cooldown left
    // by the previous gift has run out and the board has room; each gift lengthens the cooldown
    // by 30 s up to maxGiftCooldown. Time and cooldown are stored, so they survive restarts.
    void GiftBoxButton(int power);
    // A box holding `power` at once: no cooldown, nothing stored.
    void GiftBox(int power);
    // Whole seconds until the gift button gives again, 0 when it would give now.
    float GiftSecondsLeft();

    void Start() override;

  private:
    // Label "$" + price, and pressable exactly while the balance covers the price.
    void UpdateButton(int index);
    void UpdateButtonAll();
    // The coin balance (resource 0 of the game state).
    float Coins() const;
    // Whether prices (and, for a purchase, inflations) have an entry `index`; logs an error
    // when not, as the scene gave a button with no price to read.
    bool HasPrice(int index, bool withInflation);

    // Reads the stored gift time and cooldown (or makes the first gift due at once) and starts
    // the level-start rescue.
    void StartGiftTiming();
    // One second in, rescue boxes for a player who cannot afford the first buy.
    engine::Routine GiftBoxOnStart();
    // The instant of the last gift; none when the stored text cannot be read back, which counts
    // as a cooldown that has run out.
    std::optional<std::int64_t> GiftStartInstant(std::int64_t now);
    // The power-0 template's box gets `power`; every copy made from then on carries it.
    void SetGiftPower(int power);

    bool _badGiftTimeLogged = false;
};
