// The world's particle simulator: steps every enabled particle system once per frame, after
// LateUpdate (so they emit from where their objects ended up) and before destructions.
#pragma once

#include <vector>

#include "engine/handle.h"
#include "engine/system.h"

namespace engine {

class ParticleSystem;

class ParticleSimulator final : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::Particles;
    explicit ParticleSimulator(World& world) : System(world) {}

    void enlist(ParticleSystem& p);
    void lateAdvance(float dt, float realDt) override;
    int systemCount() const { return static_cast<int>(systems_.size()); }

  private:
    std::vector<Handle<ParticleSystem>> systems_;
};

}  // namespace engine
