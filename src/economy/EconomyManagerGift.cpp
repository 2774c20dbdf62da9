// The gift half of the shop: the gift button's stored cooldown, the boxes it gives, and the
// rescue boxes of the level start.
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/MergeGrid.h"
#include "board/MergeTable.h"
#include "core/LocalClockService.h"
#include "core/LocalTimeText.h"
#include "core/ManagedListCodec.h"
#include "economy/EconomyManager.h"
#include "economy/GiftBox.h"
#include "engine/world.h"

namespace {
constexpr const char* kGiftTimeStartKey = "giftTimeStart";
constexpr const char* kGiftCooldownKey = "giftCooldown";
constexpr float kGiftCooldownStep = 30.0f;
}  // namespace

void EconomyManager::StartGiftTiming() {
    engine::Settings& settings = world().settings();
    LocalClock& clock = LocalClockService::of(world());
    if (settings.hasKey(kGiftTimeStartKey)) {
        _giftTimeStart = settings.getString(kGiftTimeStartKey);
    } else {
        // Far enough back that the first gift of a first run is due at once.
        const std::int64_t past =
            clock.Now() - static_cast<std::int64_t>(std::ceil(giftCoolDown * 60.0f));
        _giftTimeStart = LocalTimeText::Format(past, clock.UtcOffset(past));
    }
    if (settings.hasKey(kGiftCooldownKey)) {
        const float stored =
            settings.getFloat(kGiftCooldownKey, std::numeric_limits<float>::quiet_NaN());
        // Only a gift writes the key, and never above the largest cooldown: anything else is a
        // damaged file, and trusting it could keep the gift button shut for good.
        if (std::isfinite(stored))
            giftCoolDown = std::clamp(stored, 0.0f, maxGiftCooldown);
        else
            world().log().warningf(
                "Stored {} is not a number; the level's cooldown of {} s is kept", kGiftCooldownKey,
                giftCoolDown);
    }
    startRoutine(GiftBoxOnStart());
}

std::optional<std::int64_t> EconomyManager::GiftStartInstant(std::int64_t now) {
    std::optional<std::int64_t> start = LocalTimeText::Parse(_giftTimeStart);
    if (!start) {
        if (!_badGiftTimeLogged) {
            world().log().warningf(
                "Stored {} \"{}\" cannot be read back as a time; the gift counts as due",
                kGiftTimeStartKey, _giftTimeStart);
            _badGiftTimeLogged = true;
        }
        return std::nullopt;
    }
    if (*start > now + static_cast<std::int64_t>(maxGiftCooldown)) {
        // The clock was set back: waiting for the stored time would shut the button for as long
        // as the clock jumped, so the wait starts over from now.
        LocalClock& clock = LocalClockService::of(world());
        _giftTimeStart = LocalTimeText::Format(now, clock.UtcOffset(now));
        world().settings().setString(kGiftTimeStartKey, _giftTimeStart);
        start = now;
    }
    return start;
}

float EconomyManager::GiftSecondsLeft() {
    const std::int64_t now = LocalClockService::of(world()).Now();
    const std::optional<std::int64_t> start = GiftStartInstant(now);
    if (!start) return 0.0f;
    const double left = static_cast<double>(*start) + giftCoolDown - static_cast<double>(now);
    return left > 0 ? static_cast<float>(std::ceil(left)) : 0.0f;
}

void EconomyManager::SetGiftPower(int power) {
    if (!uiBalls) return;
    const MergeTable::MergeObjects* row = uiBalls->RowFor(0);
    if (!row || !row->ball) return;
    if (auto* box = row->ball->getComponent<::GiftBox>()) box->power = power;
}

void EconomyManager::GiftBoxButton(int power) {
    if (!grid || !grid->IsAvailable()) return;
    LocalClock& clock = LocalClockService::of(world());
    const std::int64_t now = clock.Now();
    if (const std::optional<std::int64_t> start = GiftStartInstant(now);
        start && !(static_cast<double>(*start) + giftCoolDown <= static_cast<double>(now)))
        return;

    engine::Settings& settings = world().settings();
    _giftTimeStart = LocalTimeText::Format(now, clock.UtcOffset(now));
    settings.setString(kGiftTimeStartKey, _giftTimeStart);
    giftCoolDown = std::min(giftCoolDown + kGiftCooldownStep, maxGiftCooldown);
    settings.setFloat(kGiftCooldownKey, giftCoolDown);

    // A button bound below the lowest power still gives a box, of the lowest power.
    SetGiftPower(world().random().rangeInclusive(minGiftPower, std::max(power, minGiftPower)));
    giftBuyEvent.raise(_giftTimeStart, giftCoolDown);
    grid->AddCell(0);
}

void EconomyManager::GiftBox(int power) {
    SetGiftPower(power);
    if (grid) grid->AddCell(0);
}

engine::Routine EconomyManager::GiftBoxOnStart() {
    co_await engine::seconds(1.0f);
    if (prices->Count() == 0) co_return;
    for (const GiftInfo& row : giftInfo) {
        const float first = (*prices)[0];
        if (row.price == first && Coins() < first) GiftBox(row.giftPower);
    }
}
