// Particle simulator: the frame's step over every enabled system.
#include "engine/render/particle_simulator.h"

#include <algorithm>

#include "engine/render/particle_system.h"

namespace engine {

// Keeps a duplicate-free list of particle systems, steps the active ones and then drops those that
// are gone or inactive.
void ParticleSimulator::enlist(ParticleSystem& p) {
    for (const auto& h : systems_)
        if (h.get() == &p) return;
    systems_.emplace_back(&p);
}

void ParticleSimulator::lateAdvance(float dt, float) {
    for (const auto& h : systems_)
        if (ParticleSystem* p = h.get(); p && p->isActiveAndEnabled()) p->simulate(dt);
    // Erasing waits until the loop above has finished iterating; a dropped system is listed again
    // through enlist().
    std::erase_if(systems_, [](const Handle<ParticleSystem>& h) {
        const ParticleSystem* p = h.get();
        return !p || !p->isActiveAndEnabled();
    });
}

}  // namespace engine
