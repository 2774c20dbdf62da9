// A one-shot effect object: it removes itself once its longest-lived particles have had their
// time, counted from its first frame.
#pragma once

#include <vector>

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace Tovik::Common {

class FeedbackObject : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FeedbackObject>& t);

    std::vector<engine::Handle<engine::ParticleSystem>> feedbacks;

    engine::Routine StartDestroy();
    // The largest upper start lifetime among the systems, in seconds; 0 with none.
    float FindMaximumLifeTime() const;

    void Start() override;
};

}  // namespace Tovik::Common
