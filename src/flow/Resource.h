// A resource counter of the game state (counter 0 is the coin balance).
#pragma once

#include "core/Saturating.h"
#include "engine/game_object.h"

namespace Tovik::Common {

class Resource : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<Resource>& t);

    float totalAmount = 0.0f;

    void IncreaseResource(float amount) { totalAmount = SaturatingAdd(totalAmount, amount); }
    float GetResourceAmount() const { return totalAmount; }
};

}  // namespace Tovik::Common
