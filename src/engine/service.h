// Something the world offers its components outside the frame (the asset store, analytics,
// haptics, screenshots): made on first use, never called by the frame.
#pragma once

namespace engine {

class World;

class Service {
  public:
    explicit Service(World& world) : world_(world) {}
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

  protected:
    World& world() const { return world_; }

  private:
    World& world_;
};

}  // namespace engine
