// The stone wall's shop: one purchase for good, remembered in the stored settings, and its
// button showing the price, or "MAX" once bought.
#pragma once

#include "engine/game_object.h"
#include "engine/ui/button.h"

class Wall;

class WallManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<WallManager>& t);

    engine::Handle<Wall> wood;
    engine::Handle<Wall> stone;  // inactive until bought
    engine::Handle<engine::Button> button;
    int price = 0;

    void BuyWall();
    void UpdateButton();

    void Start() override;

  private:
    void RaiseStoneWall();
};
