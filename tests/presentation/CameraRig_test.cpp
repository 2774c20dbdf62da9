// The camera rig's eases and their return to the values it started with, the widened default
// field of view, and the two shakes.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/probe.h"
#include "engine/transform.h"
#include "engine/tween/tweens.h"
#include "presentation/CameraShake.h"
#include "presentation/TovikCameraRigController.h"

using engine::VirtualCamera;
using engine::World;
using Tovik::Common::TovikCameraRigController;

namespace {

// The rig tests build a world with a main camera, a brain, the rig controller and a virtual camera
// that follows a target, then call the rig and step fixed frames of 1/64 s. Eases are mostly read
// from the virtual camera, whose values reach the render camera through the frames. The rig's
// shake is read from the render camera's transform, with the virtual camera off. CameraShake is
// tested apart, on a plain object without any camera.
constexpr float kDt = 1.f / 64;

// The three pointers borrow components that live in w, so they are valid only as long as this
// struct is.
struct Rig {
    World w{quietWorld()};
    engine::Camera* cam = nullptr;
    VirtualCamera* vcam = nullptr;
    TovikCameraRigController* rig = nullptr;
    Rig() {
        auto& main = w.createObject("Main Camera");
        main.setTag("MainCamera");
        cam = &main.addComponent<engine::Camera>();
        main.addComponent<engine::CameraBrain>();
        rig = &main.addComponent<TovikCameraRigController>();
        auto& target = w.createObject("Soldiers").transform();
        target.setPosition({0, 0, 5});
        vcam = &w.createObject("CM vcam", &main.transform()).addComponent<VirtualCamera>();
        vcam->follow = &target;
        vcam->lookAt = &target;
        vcam->followOffset = {0, 8, -10};
        vcam->trackedObjectOffset = {0, 1, 0};
        vcam->fieldOfView = 55;
        // The starting values are all in place before this first frame. The tests expect the rig
        // to return to them: 55, {0, 8, -10} and {0, 1, 0}.
        w.frame(kDt);
    }
    void run(float seconds) {
        // Adding a half rounds to the nearest whole frame. 1/64 is exact in binary, so 0.25 s is
        // 16 frames and 1 s is 64, with no drift in the summed time.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) w.frame(kDt);
    }
};

void expectVec(glm::vec3 got, glm::vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

}  // namespace

TEST(CameraRig, EachValueEasesToItsNewValueAndBackToTheOneItStartedWith) {
    using R = TovikCameraRigController;
    // All values are read as a vec3 so that one check serves every case; the field of view fills
    // all three components.
    struct Case {
        const char* name;
        std::function<void(R&)> change, back;
        std::function<glm::vec3(const VirtualCamera&)> read;
        glm::vec3 start, changed;
    };
    for (const Case& c : {
             Case{"fov", [](R& r) { r.ChangeFov(70, 1); }, [](R& r) { r.DefaultFov(0.5f); },
                  [](const VirtualCamera& v) { return glm::vec3(v.fieldOfView); }, glm::vec3(55),
                  glm::vec3(70)},
             Case{"follow offset",
                  [](R& r) {
                      r.ChangeOffset({1, 12, -14}, 1);
                  },
                  [](R& r) { r.DefaultOffset(0.5f); },
                  [](const VirtualCamera& v) { return v.followOffset; },
                  {0, 8, -10},
                  {1, 12, -14}},
             Case{"aim offset",
                  [](R& r) {
                      r.ChangeTrackedObjectOffset({0, 3, 2}, 1);
                  },
                  [](R& r) { r.DefaultTrackedObjectOffset(0.5f); },
                  [](const VirtualCamera& v) { return v.trackedObjectOffset; },
                  {0, 1, 0},
                  {0, 3, 2}},
         }) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.change(*r.rig);
        r.run(0.5f);
        // Halfway through, the value must have left the start and not yet reached the end. This
        // rules out a jump or a late start without fixing the shape of the ease.
        const glm::vec3 half = c.read(*r.vcam);
        EXPECT_NE(half, c.start);
        EXPECT_NE(half, c.changed);
        r.run(0.5f);
        expectVec(c.read(*r.vcam), c.changed);
        c.back(*r.rig);
        r.run(0.5f);
        expectVec(c.read(*r.vcam), c.start);
    }
}

TEST(CameraRig, TheRenderCameraShowsTheEasedFieldOfView) {
    Rig r;
    r.rig->ChangeFov(70, 0.25f);
    r.run(0.5f);
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 70);
}

TEST(CameraRig, IncreaseDefaultFovTwiceRaisesTheRememberedFovAndDefaultFovReturnsThere) {
    Rig r;
    // The two raises add up in full, 55 + 5 + 5 = 65, though the first ease is cut off after a
    // quarter of its second.
    r.rig->IncreaseDefaultFov(5, 1);
    r.run(0.25f);
    r.rig->IncreaseDefaultFov(5, 1);  // takes over the first ease from where it has got to
    r.run(1.25f);
    EXPECT_FLOAT_EQ(r.vcam->fieldOfView, 65);
    // The view is moved away to 40 first, so that DefaultFov has a way to go and must use the
    // remembered 65.
    r.rig->ChangeFov(40, 0.5f);
    r.run(0.75f);
    r.rig->DefaultFov(0.5f);
    r.run(0.75f);
    EXPECT_FLOAT_EQ(r.vcam->fieldOfView, 65);
}

TEST(CameraRig, ChangeOffsetToTheCurrentOffsetLeavesTheCameraWhereItIs) {
    Rig r;
    const glm::vec3 at = r.cam->transform().position();
    r.rig->ChangeOffset(r.vcam->followOffset, 1);
    // 70 frames outlast the 64 of the ease. The comparison is exact, so even a rounding wobble in
    // the position would fail.
    for (int i = 0; i < 70; ++i) {
        r.w.frame(kDt);
        ASSERT_EQ(r.cam->transform().position(), at) << "frame " << i;
    }
}

TEST(CameraRig, ShakeMovesOnlyAlongZForItsDurationAndLeavesTheVirtualCameraOff) {
    Rig r;
    const glm::vec3 at = r.cam->transform().position();
    r.rig->Shake();
    // Checked before any frame runs: the call itself switches the virtual camera off.
    EXPECT_FALSE(r.vcam->enabled());
    bool movedZ = false;
    for (int i = 0; i < 16; ++i) {  // 0.25 s
        r.w.frame(kDt);
        const glm::vec3 p = r.cam->transform().position();
        EXPECT_FLOAT_EQ(p.x, at.x);
        EXPECT_FLOAT_EQ(p.y, at.y);
        // Collected over all frames, since a shake may pass through its rest position in a single
        // one.
        movedZ = movedZ || p.z != at.z;
    }
    EXPECT_TRUE(movedZ);
    EXPECT_EQ(r.cam->transform().position(), at);
    // No tween may be left behind, and the position above must match exactly. The further second
    // shows that nothing switches the virtual camera back on later.
    EXPECT_EQ(engine::tween::manager(r.w).count(), 0);
    r.run(1);
    EXPECT_FALSE(r.vcam->enabled());
}

TEST(CameraRig, WithoutAVirtualCameraItSaysSoAndItsEasesChangeNothing) {
    World w(quietWorld());
    auto& rig = w.createObject("Rig").addComponent<TovikCameraRigController>();
    w.frame(kDt);
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Warning, "no virtual camera"));
    rig.ChangeFov(80, 0.5f);
    rig.IncreaseDefaultFov(5, 0.5f);
    // The calls start no tween at all, rather than one that runs without a target.
    EXPECT_EQ(engine::tween::manager(w).count(), 0);
}

TEST(CameraShake, ShakesItsObjectByTheGivenStrengthAndDurationAndQuickShakesNeverWalkIt) {
    World w(quietWorld());
    auto& o = w.createObject("Anchor");
    o.transform().setPosition({1, 2, 3});
    auto& shake = o.addComponent<CameraShake>();
    w.frame(kDt);
    // Strength is given per axis, so with zero on y and z those two must stay put while x moves by
    // at most 0.5.
    shake.Shake(0.5f, {0.5f, 0, 0});
    float most = 0;
    for (int i = 0; i < 16; ++i) {
        w.frame(kDt);
        const glm::vec3 p = o.transform().position();
        EXPECT_FLOAT_EQ(p.y, 2);
        EXPECT_FLOAT_EQ(p.z, 3);
        most = std::max(most, std::abs(p.x - 1));
    }
    EXPECT_GT(most, 0);
    EXPECT_LE(most, 0.5f + 1e-5f);
    // Cut short twice: it still comes to rest where it first stood.
    shake.Shake(0.5f, {0.5f, 0.5f, 0.5f});
    w.frame(kDt);
    // This shake starts while the object is displaced by the one before. Taking the current
    // position as the rest position would leave it shifted for good. The 20 frames, about 0.31 s,
    // outlast its 0.25 s.
    shake.Shake(0.25f, {0.5f, 0.5f, 0.5f});
    for (int i = 0; i < 20; ++i) w.frame(kDt);
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 2, 3));
}
