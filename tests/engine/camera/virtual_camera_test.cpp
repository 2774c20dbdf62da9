// The virtual-camera rig: the render camera takes its pose and lens from the active virtual
// camera after LateUpdate, every frame.
#include "engine/camera/virtual_camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/game_object.h"
#include "engine/probe.h"
#include "engine/world.h"

using namespace engine;

namespace {
void expectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

class RigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject& c = world.createObject("Main Camera");
        c.setTag("MainCamera");
        cam = &c.addComponent<Camera>();
        c.addComponent<CameraBrain>();
        target = &world.createObject("Soldiers").transform();
        target->setPosition({0, 0, 5});
    }
    VirtualCamera& vcam(const std::string& name, int priority) {
        auto& v = world.createObject(name).addComponent<VirtualCamera>();
        v.priority = priority;
        v.follow = target;
        v.lookAt = target;
        return v;
    }
    void frame() { world.frame(1.f / 60); }
    World world{quietWorld()};
    Camera* cam = nullptr;
    Transform* target = nullptr;
};

TEST_F(RigTest, CameraFollowsAtTheOffsetAndAimsAtTheTargetPlusAimOffset) {
    VirtualCamera& v = vcam("Rig", 10);
    v.followOffset = {0, 8, -10};
    v.trackedObjectOffset = {0, 2, 0};
    v.fieldOfView = 45;
    frame();
    expectNear(cam->transform().position(), {0, 8, -5});
    const glm::vec3 aim = glm::normalize(glm::vec3(0, 2, 5) - glm::vec3(0, 8, -5));
    expectNear(cam->transform().forward(), aim);
    EXPECT_NEAR(glm::dot(cam->transform().right(), glm::vec3(1, 0, 0)), 1, 1e-5);  // no roll
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45);

    // The offsets and lens are read every frame, so a tween of them moves the camera.
    target->setPosition({4, 0, 5});
    v.followOffset = {0, 6, -10};
    v.fieldOfView = 70;
    frame();
    expectNear(cam->transform().position(), {4, 6, -5});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);

    // Offsets in the target's axes turn with it.
    v.bindingMode = FollowBinding::LockToTarget;
    target->setEulerAngles({0, 90, 0});
    frame();
    expectNear(cam->transform().position(), glm::vec3(4, 0, 5) + glm::vec3(-10, 6, 0));
}

TEST_F(RigTest, HighestPriorityAndThenTheLastEnabledDrives) {
    VirtualCamera& wide = vcam("Wide", 10);
    wide.followOffset = {0, 0, -20};
    VirtualCamera& close = vcam("Close", 10);
    close.followOffset = {0, 0, -3};
    frame();
    EXPECT_EQ(cam->getComponent<CameraBrain>()->activeCamera(), &close);  // enabled last
    wide.setEnabled(false);
    wide.setEnabled(true);
    frame();
    EXPECT_EQ(cam->getComponent<CameraBrain>()->activeCamera(), &wide);
    close.priority = 11;
    frame();
    expectNear(cam->transform().position(), {0, 0, 2});

    // With no live virtual camera the camera stays where it was, free to be moved by others.
    wide.setEnabled(false);
    close.gameObject().setActive(false);
    cam->transform().setPosition({9, 9, 9});
    frame();
    expectNear(cam->transform().position(), {9, 9, 9});
}

TEST_F(RigTest, WithoutTargetsTheVirtualCameraKeepsItsOwnPose) {
    auto& v = world.createObject("Fixed").addComponent<VirtualCamera>();
    v.transform().setPosition({1, 2, 3});
    v.transform().setEulerAngles({30, 0, 0});
    frame();
    expectNear(cam->transform().position(), {1, 2, 3});
    expectNear(cam->transform().forward(), v.transform().forward());
}
