// Virtual cameras: a pose and lens that the render camera's brain copies each frame. The follow
// stage places the camera at an offset from its follow target; the aim stage turns it towards
// its look-at target plus an aim offset.
#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflect/field_codec.h"

namespace engine {

// How the follow offset is read: in world axes, in the target's axes, or in the target's axes
// with only its turn about the world's up axis.
enum class FollowBinding { WorldSpace, LockToTarget, LockToTargetWithWorldUp };

class VirtualCamera : public Component {
  public:
    static void Reflect(TypeBuilder<VirtualCamera>& t);

    int priority = 10;  // the live camera with the highest priority drives the brain
    Handle<Transform> follow;
    Handle<Transform> lookAt;
    glm::vec3 followOffset{0, 0, -10};
    FollowBinding bindingMode = FollowBinding::WorldSpace;
    glm::vec3 trackedObjectOffset{0};  // aim offset, in the look-at target's axes
    float fieldOfView = 60;            // lens, vertical degrees

    struct Pose {
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        float fieldOfView = 60;
    };
    // Where the camera stands and looks this frame. Without a follow target the position is this
    // object's own; without a look-at target the rotation is.
    Pose pose() const;
    // Moves this object to pose(), so that its transform shows where the camera is.
    void applyPose();

    // Among live virtual cameras: highest priority, and among equals the one enabled last.
    static VirtualCamera* active(World& world);
    std::uint64_t activationOrder() const { return activation_; }

    void OnEnable() override;

  private:
    std::uint64_t activation_ = 0;
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::FollowBinding, "WorldSpace", "LockToTarget", "LockToTargetWithWorldUp");
