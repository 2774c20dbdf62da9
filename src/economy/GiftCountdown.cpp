// Shows the shop's gift cooldown on the gift button.
#include "economy/GiftCountdown.h"

#include <cstdio>

#include "economy/EconomyManager.h"

// Asks the shop for the remaining seconds each frame and lets that one number set both the label's
// text and whether the button can be pressed.
HOLDFAST_REGISTER_COMPONENT(GiftCountdown);

void GiftCountdown::Reflect(engine::TypeBuilder<GiftCountdown>& t) {
    t.field("shop", &GiftCountdown::shop)
        .field("button", &GiftCountdown::button)
        .field("label", &GiftCountdown::label)
        .field("readyText", &GiftCountdown::readyText);
}

// Drops any fraction and has no hours field: 75 gives "1:15", 3600 gives "60:00", a negative wait
// "0:00".
std::string GiftCountdown::FormatWait(float seconds) {
    const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", total / 60, total % 60);
    return buf;
}

void GiftCountdown::Update() {
    if (!shop) return;
    const float left = shop->GiftSecondsLeft();
    if (label) label->text = left > 0 ? FormatWait(left) : readyText;
    if (button) button->interactable = left <= 0;
}
