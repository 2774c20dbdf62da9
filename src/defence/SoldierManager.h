// The soldier shop: the second and third soldiers, bought with coins; the number owned and the
// next price are remembered in the stored settings across levels.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/ui/button.h"

class SoldierManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SoldierManager>& t);

    engine::Handle<engine::GameObject> soldier1;  // the second soldier, inactive until bought
    engine::Handle<engine::GameObject> soldier2;  // the third
    engine::Handle<engine::Button> button;
    // Entry 0: the second soldier's price, entry 1: the third's; entry 2 is read after the third.
    std::vector<int> prices;

    void BuySoldier();
    void UpdateButton();

    void Awake() override;

  private:
    // True while another soldier can be bought: fewer than three owned and the scene gives a
    // price for that purchase.
    bool OnSale() const;
    float Coins() const;
    void ShowOwned();

    int _soldierCount = 1;
    int _price = 0;
};
