// A camera that can glide to a target's height. Nothing asks it to yet; it does nothing by itself.
#pragma once

#include "engine/game_object.h"

class FollowCam : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<FollowCam>& t);

    float followTime = 0.5f;

  private:
    void Follow(engine::Transform& target);
};
