/*
 * Picks the assets folder and connects a world's scenes, clock and analytics, with one run clock
 * feeding both the local time and the stamps.
 */
#include "app/world_setup.h"

#include <cstdlib>
#include <memory>

#include "core/AnalyticsService.h"
#include "core/LocalClockService.h"
#include "engine/world.h"
#include "platform/services/AnalyticsFile.h"
#include "stress/LaneStressScene.h"

std::filesystem::path assetsFolder(const std::string& given) {
    if (!given.empty()) return given;
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("HOLDFAST_ASSETS"); env && *env) return env;
    return HOLDFAST_ASSETS_DIR;
}

void wireClients(engine::World& world, const autoplay::ClockStart* start) {
    registerLaneStressScene(world);
    std::function<std::int64_t()> stamp;
    if (start) {
        auto clock = std::make_unique<autoplay::RunClock>(
            *start, [&world] { return world.time().realTime; });
        // The plain pointer is taken before the clock is moved away; the stamp works only while
        // LocalClockService keeps that clock.
        stamp = [c = clock.get()] { return c->unixMillis(); };
        world.service<LocalClockService>().setClock(std::move(clock));
    }
    world.service<AnalyticsService>().setClient(std::make_unique<AnalyticsFile>(
        world.dataFolder(), [&world] { return world.time().time; }, std::move(stamp)));
}
