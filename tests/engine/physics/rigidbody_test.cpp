// Physics bodies: forces, gravity, drag, kinematic bodies, and removing a body at run time.
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/animator_system.h"
#include "engine/physics/physics_fixture.h"
#include "engine/tween/tweens.h"

namespace {
struct MotionCase {
    const char* name;
    float mass, drag;
    bool gravity, kinematic;
    float push;  // impulse along the forward axis at every step
    int steps;
    glm::vec3 velocity, position;
};

void expectNear(const glm::vec3& got, const glm::vec3& want) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "axis " << i;
}
}  // namespace

class BodyMotion : public ::testing::TestWithParam<MotionCase> {};

// The body faces +x (turned 90 degrees about y), so its pushes go along +x.
TEST_P(BodyMotion, IntegratesOncePerStep) {
    const MotionCase& c = GetParam();
    PhysicsScene s;
    auto& o = s.object("Body", {0, 0, 0});
    o.transform().setEulerAngles({0, 90, 0});
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.mass = c.mass;
    rb.drag = c.drag;
    rb.useGravity = c.gravity;
    rb.setKinematic(c.kinematic);
    if (c.push != 0) o.addComponent<ForwardPusher>().speed = c.push;
    for (int i = 0; i < c.steps; ++i) s.frame();
    expectNear(rb.velocity, c.velocity);
    expectNear(o.transform().position(), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BodyMotion,
    ::testing::Values(
        // v grows by push / mass each step: 0.5, 1.0, ... 5.0; x = 0.02 × 0.5 × (1 + ... + 10).
        MotionCase{
            "ImpulseEachStepAccelerates", 2, 0, false, false, 1, 10, {5, 0, 0}, {0.55f, 0, 0}},
        MotionCase{"Gravity", 1, 0, true, false, 0, 1, {0, -0.1962f, 0}, {0, -0.003924f, 0}},
        MotionCase{
            "DragSlowsThePush", 1, 1, false, false, 1, 1, {1 / 1.02f, 0, 0}, {0.02f / 1.02f, 0, 0}},
        // A body without mass is read as the lightest possible instead of dividing by zero.
        MotionCase{"ZeroMassStaysFinite", 0, 0, false, false, 1e-7f, 1, {1, 0, 0}, {0.02f, 0, 0}},
        MotionCase{
            "KinematicIgnoresForcesAndGravity", 1, 0, true, true, 1, 5, {0, 0, 0}, {0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, ForceModesChangeTheVelocityAsDocumented) {
    PhysicsScene s;
    auto& o = s.object("Body", {0, 0, 0}, Body::Dynamic);
    auto& rb = *o.getComponent<engine::Rigidbody>();
    rb.mass = 4;
    rb.AddForce({4, 0, 0}, engine::ForceMode::Impulse);
    EXPECT_EQ(rb.velocity, glm::vec3(1, 0, 0));
    rb.AddForce({0, 2, 0}, engine::ForceMode::VelocityChange);
    EXPECT_EQ(rb.velocity, glm::vec3(1, 2, 0));
    // Force and Acceleration act over the next step only.
    rb.AddForce({0, 0, 40}, engine::ForceMode::Force);
    rb.AddForce({0, 0, 10}, engine::ForceMode::Acceleration);
    s.frame();
    expectNear(rb.velocity, {1, 2, 0.4f});
    s.frame();
    expectNear(rb.velocity, {1, 2, 0.4f});
}

TEST(Rigidbody, TurningKinematicAndBackAtRunTime) {
    PhysicsScene s;
    auto& o = s.object("Body", {0, 0, 0}, Body::Dynamic);
    auto& rb = *o.getComponent<engine::Rigidbody>();
    rb.velocity = {1, 0, 0};
    s.frame();
    expectNear(o.transform().position(), {0.02f, 0, 0});
    // Kinematic: it stays where it is, and a push it was given just before is dropped.
    rb.AddForce({0, 50, 0}, engine::ForceMode::Acceleration);
    rb.setKinematic(true);
    s.frame();
    s.frame();
    expectNear(o.transform().position(), {0.02f, 0, 0});
    // Dynamic again: it moves on with the velocity it kept, and the dropped push stays dropped.
    rb.setKinematic(false);
    s.frame();
    expectNear(o.transform().position(), {0.04f, 0, 0});
    expectNear(rb.velocity, {1, 0, 0});
    // Turned kinematic and back between two steps, it keeps its push as if it had never turned.
    rb.AddForce({0, 50, 0}, engine::ForceMode::Acceleration);
    rb.setKinematic(true);
    rb.setKinematic(false);
    s.frame();
    expectNear(rb.velocity, {1, 1, 0});
}

TEST(Rigidbody, DestroyedAtRunTimeStopsMovingAndLeavesTheColliderBodyless) {
    PhysicsScene s;
    auto& o = s.object("Shot", {0, 0, 0}, Body::Dynamic);
    auto& rb = *o.getComponent<engine::Rigidbody>();
    rb.velocity = {1, 0, 0};
    s.sphere(o, 0.1f, false);
    s.frame();
    s.world.destroy(rb);
    s.frame();
    const glm::vec3 at = o.transform().position();
    EXPECT_NEAR(at.x, 0.04f, 1e-5f);
    s.frame();
    EXPECT_EQ(o.transform().position(), at);
    EXPECT_EQ(o.getComponent<engine::Collider>()->attachedRigidbody(), nullptr);
    // Its collider goes on being found where the object is.
    EXPECT_EQ(s.physics().OverlapSphere(at, 0.05f).size(), 1u);
}

// The collider's body is the first enabled one of its object in component order, else the
// nearest up its parents, as bodies are enabled, disabled and destroyed in any order.
TEST(Rigidbody, AColliderMovesWithTheFirstEnabledBodyUpItsHierarchy) {
    PhysicsScene s;
    auto& cart = s.object("Cart", {0, 0, 0}, Body::Kinematic);
    auto& carrier = *cart.getComponent<engine::Rigidbody>();
    auto& crate = s.world.createObject("Crate", &cart.transform());
    auto& first = crate.addComponent<engine::Rigidbody>();
    auto& second = crate.addComponent<engine::Rigidbody>();
    const engine::Collider& c = s.sphere(crate, 0.1f, true);
    s.frame();
    EXPECT_EQ(c.attachedRigidbody(), &first);
    first.setEnabled(false);
    EXPECT_EQ(c.attachedRigidbody(), &second);
    first.setEnabled(true);  // back in front of the other
    EXPECT_EQ(c.attachedRigidbody(), &first);
    second.setEnabled(false);
    EXPECT_EQ(c.attachedRigidbody(), &first);
    first.setEnabled(false);
    EXPECT_EQ(c.attachedRigidbody(), &carrier);
    second.setEnabled(true);
    EXPECT_EQ(c.attachedRigidbody(), &second);
    s.world.destroy(second);  // pending: passed over at once
    EXPECT_EQ(c.attachedRigidbody(), &carrier);
    s.frame();
    first.setEnabled(true);
    EXPECT_EQ(c.attachedRigidbody(), &first);
    crate.setActive(false);
    crate.setActive(true);
    EXPECT_EQ(c.attachedRigidbody(), &first);
    cart.setActive(false);  // the crate goes with it: nothing registered is left
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
}

TEST(Rigidbody, DynamicBodyCarriesItsChildColliders) {
    PhysicsScene s;
    auto& gate = s.object("Gate", {2, 0, 0});
    s.box(gate, {1, 1, 1}, true);
    s.record(gate, "gate");
    auto& shot = s.object("Shot", {-0.2f, 0, 0}, Body::Dynamic);
    shot.getComponent<engine::Rigidbody>()->velocity = {50, 0, 0};  // one unit per step
    auto& part = s.world.createObject("Tip", &shot.transform());
    part.transform().setLocalPosition({0.5f, 0, 0});
    s.sphere(part, 0.1f, false);
    EXPECT_TRUE(s.frame().empty());                  // tip at 1.3: short of the gate
    EXPECT_EQ(s.frame(), Calls{"gate:Enter(Tip)"});  // tip at 2.3
}

// The first body of a world may appear inside another system's hook (here a tween's completion),
// which creates the physics system while the world is running its systems.
TEST(Rigidbody, FirstBodyMadeInsideAnotherSystemsHook) {
    PhysicsScene s;
    auto& mover = s.object("Mover", {0, 0, 0});
    engine::tween::moveX(mover.transform(), 1, 0.01f).onComplete([&] {
        auto& shot = s.object("Shot", {0, 0, 0}, Body::Dynamic);
        shot.getComponent<engine::Rigidbody>()->velocity = {1, 0, 0};
    });
    s.world.system<engine::AnimatorSystem>();  // a system after the tweens' one
    ASSERT_EQ(s.world.findSystem<engine::PhysicsWorld>(), nullptr);
    for (int i = 0; i < 3; ++i) s.frame();
    ASSERT_NE(s.world.findSystem<engine::PhysicsWorld>(), nullptr);
    EXPECT_GT(s.world.findSystem<engine::PhysicsWorld>()->stepCount(), 0u);
}

// Bodies turning kinematic (some with a push left to drop), leaving and coming back between and
// during the steps of a crowd: every dynamic body moves exactly once a step, a still one not.
TEST(Rigidbody, ACrowdTurningAndLeavingMovesEachDynamicBodyOncePerStep) {
    PhysicsScene s;
    constexpr int kBodies = 24;
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < kBodies; ++i) {
        auto& o = s.object("Body", {0, static_cast<float>(i), 0}, Body::Dynamic);
        auto* rb = o.getComponent<engine::Rigidbody>();
        rb->useGravity = false;
        rb->velocity = {50, 0, 0};  // one unit per step
        rb->setKinematic(i % 3 == 0);
        bodies.push_back(rb);
    }
    std::vector<float> steps(kBodies, 0);  // units each body should have moved
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < kBodies; ++i) {
            engine::Rigidbody& rb = *bodies[static_cast<std::size_t>(i)];
            switch ((i + round) % 4) {
                case 0:  // the push is dropped at the step, which finds it kinematic
                    if (rb.enabled()) rb.AddForce({0, 0, 1000}, engine::ForceMode::Acceleration);
                    rb.setKinematic(true);
                    break;
                case 1:
                    rb.setKinematic(false);
                    break;
                case 2:
                    if (i % 2 == round % 2) rb.setEnabled(!rb.enabled());
                    break;
            }
        }
        s.frame();
        for (int i = 0; i < kBodies; ++i) {
            const engine::Rigidbody& rb = *bodies[static_cast<std::size_t>(i)];
            if (rb.enabled() && !rb.isKinematic()) steps[static_cast<std::size_t>(i)] += 1;
            const glm::vec3 at = rb.transform().position();
            EXPECT_NEAR(at.x, steps[static_cast<std::size_t>(i)], 1e-4f)
                << "body " << i << " after round " << round;
            EXPECT_EQ(at.z, 0) << "body " << i << " after round " << round;
        }
    }
}

// A body on a child object moves along its velocity in world space, whatever its parent's
// place, turn and scale; a root body beside it moves likewise.
TEST(Rigidbody, ABodyUnderATurnedScaledParentMovesInWorldSpace) {
    PhysicsScene s;
    auto& parent = s.object("Parent", {5, 1, -2});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale(glm::vec3(2));
    auto& child = s.world.createObject("Child", &parent.transform());
    child.transform().setLocalPosition({1, 0, 0});
    auto& rb = child.addComponent<engine::Rigidbody>();
    rb.useGravity = false;
    rb.velocity = {0, 0, 50};  // one unit per step
    auto& root = s.object("Root", {0, 0, 0}, Body::Dynamic);
    root.getComponent<engine::Rigidbody>()->velocity = {0, 50, 0};
    const glm::vec3 from = child.transform().position();
    for (int i = 0; i < 3; ++i) s.frame();
    expectNear(child.transform().position(), from + glm::vec3(0, 0, 3));
    expectNear(parent.transform().position(), {5, 1, -2});
    expectNear(root.transform().position(), {0, 3, 0});
}

// A velocity that is not finite stops the body where it is and is reported; a finite one,
// however large, moves it.
TEST(Rigidbody, ANonFiniteVelocityStopsTheBodyWhereItStands) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        glm::vec3 velocity;
        bool stopped;
    } cases[] = {
        {"NaN", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, true},
        {"+inf", {0, kInf, 0}, true},
        {"-inf", {0, 0, -kInf}, true},
        {"huge", {3e38f, 3e38f, -3e38f}, false},
    };
    const glm::vec3 start{1, 2, 3};
    for (const auto& c : cases) {
        ExpectErrors expected("velocity is not finite");
        PhysicsScene s;
        auto& o = s.object("Body", start, Body::Dynamic);
        auto& rb = *o.getComponent<engine::Rigidbody>();
        rb.velocity = c.velocity;
        s.frame();
        EXPECT_EQ(s.world.log().contains(engine::LogLevel::Error,
                                         "Body: the body's velocity is not finite"),
                  c.stopped)
            << c.name;
        const glm::vec3 v = c.stopped ? glm::vec3(0) : c.velocity;
        EXPECT_EQ(rb.velocity, v) << c.name;
        EXPECT_EQ(o.transform().position(), start + v * engine::Time::kFixedDelta) << c.name;
    }
}
