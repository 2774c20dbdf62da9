// Where the game finds the world's analytics client; the application wires the real one.
#pragma once

#include <memory>

#include "core/Analytics.h"
#include "engine/service.h"
#include "engine/world.h"

class AnalyticsService : public engine::Service {
  public:
    explicit AnalyticsService(engine::World& world)
        : engine::Service(world), client_(std::make_unique<NullAnalyticsClient>()) {}

    // The client of `world`; a world nobody wired reports to a client that sends nothing.
    static AnalyticsClient& of(engine::World& world) {
        return world.service<AnalyticsService>().client();
    }

    AnalyticsClient& client() { return *client_; }
    void setClient(std::unique_ptr<AnalyticsClient> client) {
        client_ = client ? std::move(client) : std::make_unique<NullAnalyticsClient>();
    }

  private:
    std::unique_ptr<AnalyticsClient> client_;
};
