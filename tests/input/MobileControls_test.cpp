// Touch input: the held mouse, touch phases in the platform's order, rays through the camera.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/camera.h"
#include "engine/probe.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "input/MobileControls.h"

using Tovik::Common::MobileControls;

namespace {

// Records its hooks into the same journal as the channels.
class RecordingControls : public MobileControls {
  public:
    static void Reflect(engine::TypeBuilder<RecordingControls>& t) { t.base<MobileControls>(); }
    // Not owned, and the hook below uses it without a null check, so it must be set before the
    // first frame in which a held mouse can be reported.
    std::vector<std::string>* journal = nullptr;
    // The name is recorded before the base class runs, so "BeganMouse" stands in the journal ahead
    // of whatever the base hook raises.
    void BeganMouse(engine::Ray ray) override {
        journal->push_back("BeganMouse");
        MobileControls::BeganMouse(ray);
    }
};

// Must not be copied or moved: the listeners capture this, and controls->journal points at the
// member of this very object.
struct InputWorld {
    InputWorld() : world(quietWorld()) {
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 1, -10});
        cam.transform().setEulerAngles({10, 0, 0});
        camera = &cam.addComponent<engine::Camera>();
        auto& o = world.createObject("Input");
        controls = &o.addComponent<RecordingControls>();
        controls->camera = camera;
        controls->journal = &journal;
        // Journal and rays grow together here, but "BeganMouse" and "Value" entries add no ray, so
        // an index into one is not an index into the other.
        auto name = [this](const char* n, engine::Ray r) {
            journal.push_back(n);
            rays.push_back(r);
        };
        // The listeners capture name by value because it is a local of the constructor; a
        // reference would dangle by the time a channel is raised.
        MobileControls::BeganTouch.add(o, [=](engine::Ray r) { name("Began", r); });
        MobileControls::MovedTouch.add(o, [=](engine::Ray r) { name("Moved", r); });
        MobileControls::StationaryTouch.add(o, [=](engine::Ray r) { name("Stationary", r); });
        MobileControls::EndedTouch.add(o, [=](engine::Ray r) { name("Ended", r); });
        // The casts drop any fraction toward zero, so a delta of (7, -3) is written as "Value
        // 7,-3".
        MobileControls::ControllerValue.add(o, [this](glm::vec2 v) {
            journal.push_back("Value " + std::to_string(int(v.x)) + "," + std::to_string(int(v.y)));
        });
        // One frame runs before the test body, while touch input has not yet been switched on.
        world.frame(1 / 60.f);
    }
    // Only queues the touch; nothing reaches the journal until the next frame().
    void touch(int id, engine::TouchPhase phase, glm::vec2 at, glm::vec2 delta = {0, 0}) {
        world.input().queueTouch({id, phase, at, delta});
    }
    void frame() { world.frame(1 / 60.f); }

    engine::World world;
    engine::Camera* camera = nullptr;
    RecordingControls* controls = nullptr;
    std::vector<std::string> journal;
    std::vector<engine::Ray> rays;
};

using J = std::vector<std::string>;

}  // namespace

HOLDFAST_REGISTER_COMPONENT(RecordingControls);

TEST(MobileControlsOff, BeforeStartGameNothingIsRaised) {
    InputWorld w;
    w.world.input().setMouse({10, 10}, true);
    w.touch(0, engine::TouchPhase::Began, {5, 5});
    w.frame();
    w.frame();
    EXPECT_EQ(w.journal, J{});
    // The mouse is still held, so the next frame reports it. The touch queued while input was off
    // is not replayed, or a third entry would follow.
    w.controls->StartGame(true);
    w.frame();
    EXPECT_EQ(w.journal, (J{"BeganMouse", "Began"}));
    // The mouse stays down here too, so the unchanged size of 2 comes from the switch and not from
    // a release.
    w.controls->StartGame(false);
    w.frame();
    EXPECT_EQ(w.journal.size(), 2u);
}

TEST(MobileControlsMouse, TheHeldButtonRaisesBeganEveryFrameAndTheReleaseNothing) {
    InputWorld w;
    w.controls->StartGame(true);
    w.world.input().setMouse({540, 960}, true);
    for (int i = 0; i < 5; ++i) w.frame();
    w.world.input().setMouse({540, 960}, false);
    w.frame();
    w.frame();
    J expected;
    // Five held frames give five pairs, ten entries in all; a hook that fired only on the press
    // would give one pair.
    for (int i = 0; i < 5; ++i) expected.insert(expected.end(), {"BeganMouse", "Began"});
    EXPECT_EQ(w.journal, expected);
}

TEST(MobileControlsTouches, PhasesInThePlatformsOrderEachWithItsChannel) {
    InputWorld w;
    w.controls->StartGame(true);
    w.touch(4, engine::TouchPhase::Stationary, {40, 40}, {1, 2});
    w.touch(2, engine::TouchPhase::Moved, {20, 20}, {7, -3});
    w.touch(3, engine::TouchPhase::Cancelled, {30, 30});
    w.touch(1, engine::TouchPhase::Ended, {10, 10});
    w.touch(0, engine::TouchPhase::Began, {0, 0});
    w.frame();
    // The order is that of queueing (ids 4, 2, 3, 1, 0), not of ids or phases. The cancelled touch
    // leaves no entry, and the value follows directly after its move.
    EXPECT_EQ(w.journal, (J{"Stationary", "Moved", "Value 7,-3", "Ended", "Began"}));
    EXPECT_EQ(w.controls->horizontal, 7);  // the moved touch came after the stationary one
    EXPECT_EQ(w.controls->vertical, -3);
}

TEST(MobileControlsTouches, AStationaryTouchSetsTheMovementButRaisesNoValue) {
    InputWorld w;
    w.controls->StartGame(true);
    w.touch(0, engine::TouchPhase::Stationary, {40, 40}, {1, 2});
    w.frame();
    EXPECT_EQ(w.journal, (J{"Stationary"}));
    // The delta (1, 2) reaches the fields, although only a moved touch also raises
    // ControllerValue.
    EXPECT_EQ(w.controls->horizontal, 1);
    EXPECT_EQ(w.controls->vertical, 2);
}

TEST(MobileControlsTouches, ATapBeginsOnceRestsOrMovesBetweenAndEndsOnce) {
    InputWorld w;
    w.controls->StartGame(true);
    w.touch(0, engine::TouchPhase::Began, {100, 100});
    w.frame();
    w.touch(0, engine::TouchPhase::Stationary, {100, 100});
    w.frame();
    w.touch(0, engine::TouchPhase::Moved, {104, 100}, {4, 0});
    w.frame();
    w.touch(0, engine::TouchPhase::Ended, {104, 100});
    w.frame();
    // A further frame without new touches shows that the ended touch is not reported again.
    w.frame();
    EXPECT_EQ(w.journal, (J{"Began", "Stationary", "Moved", "Value 4,0", "Ended"}));
}

TEST(MobileControlsRays, AreTheCamerasRaysThroughTheTouchedPoint) {
    InputWorld w;
    w.controls->StartGame(true);
    const glm::vec2 points[] = {{0, 0}, {1080, 1920}, {300, 1500}};
    // All three share id 0 and one frame; each queued touch still gets a ray of its own, which
    // with the mouse makes four.
    for (glm::vec2 p : points) w.touch(0, engine::TouchPhase::Began, p);
    w.world.input().setMouse({540, 200}, true);
    w.frame();
    // Stops the test on a wrong count, because the lines below index rays without a check.
    ASSERT_EQ(w.rays.size(), 4u);
    auto expectRay = [&](const engine::Ray& got, glm::vec2 p) {
        // The camera does not move after the frame, so asking it again now gives the ray the
        // controls should have passed on.
        const engine::Ray want = w.camera->screenPointToRay(glm::vec3(p, 0));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(got.origin[k], want.origin[k], 1e-5f);
            EXPECT_NEAR(got.direction[k], want.direction[k], 1e-5f);
        }
    };
    expectRay(w.rays[0], {540, 200});  // the mouse comes first
    for (int i = 0; i < 3; ++i) expectRay(w.rays[i + 1], points[i]);
}
