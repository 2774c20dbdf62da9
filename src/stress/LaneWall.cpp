// The lane stress wall: walkers that reach it leave the lane.
#include "stress/LaneWall.h"

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "stress/LaneStressDirector.h"
#include "stress/LaneWalker.h"

HOLDFAST_REGISTER_COMPONENT(LaneWall);

void LaneWall::Reflect(engine::TypeBuilder<LaneWall>&) {}

void LaneWall::OnTriggerEnter(engine::Collider& other) {
    LaneWalker* walker = other.gameObject().getComponent<LaneWalker>();
    if (!walker || !walker->Live()) return;
    if (LaneStressDirector* d = director.get()) d->WalkerReachedWall(*walker);
    walker->End();
}
