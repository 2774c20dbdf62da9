// The gift button's face: the time left until the next gift, counting down each frame, and the
// button greyed out meanwhile, so the player sees when the next box comes.
#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class EconomyManager;

class GiftCountdown : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<GiftCountdown>& t);

    engine::Handle<EconomyManager> shop;
    engine::Handle<engine::Button> button;  // may be none
    engine::Handle<engine::Text> label;
    std::string readyText = "GIFT";  // shown while a gift is due

    void Update() override;

    // "m:ss" for a wait of `seconds` (whole seconds, rounded up by the shop).
    static std::string FormatWait(float seconds);
};
