// The vertical follow: only the height changes, over followTime.
#include "presentation/FollowCam.h"

#include "engine/transform.h"
#include "engine/tween/tweens.h"

HOLDFAST_REGISTER_COMPONENT(FollowCam);

void FollowCam::Reflect(engine::TypeBuilder<FollowCam>& t) {
    t.field("followTime", &FollowCam::followTime);
}

void FollowCam::Follow(engine::Transform& target) {
    const glm::vec3 at = transform().position();
    engine::tween::move(transform(), {at.x, target.position().y, at.z}, followTime);
}
