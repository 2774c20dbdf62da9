// The lane stress scene's wall: a trigger box across the lane that takes away every walker
// entering it.
#pragma once

#include "engine/component.h"

class LaneStressDirector;

class LaneWall : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<LaneWall>& t);

    engine::Handle<LaneStressDirector> director;

    void OnTriggerEnter(engine::Collider& other) override;
};
