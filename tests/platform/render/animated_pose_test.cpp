// Procedural poses: falls end lying down the right way, walking stays on its feet.
#include "platform/render/animated_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace {

// The w of 0 leaves out any translation, so this is purely the direction in which the figure's own
// y axis points.
glm::vec3 up(const glm::mat4& m) {
    return glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
}
// The w of 1 makes this a point: where the transform puts the model's origin, on which the figure
// stands.
glm::vec3 feet(const glm::mat4& m) {
    return glm::vec3(m * glm::vec4(0, 0, 0, 1));
}

TEST(AnimatedPose, DeathFallsEndLyingForwardOrBackOnTheirFeet) {
    struct Case {
        const char* pose;
        float towardZ;  // where the head ends up: +1 forward, -1 back
    } cases[] = {{"deathForward", 1}, {"deathBack", -1}};
    for (const auto& c : cases) {
        // The second argument is the progress of the pose: 0 is still upright, 1 is the finished
        // fall.
        const glm::mat4 start = platform::poseTransform(c.pose, 0, 0),
                        end = platform::poseTransform(c.pose, 1, 0);
        EXPECT_NEAR(glm::dot(up(start), glm::vec3(0, 1, 0)), 1.f, 1e-4f) << c.pose;
        // Multiplying by the sign lets one comparison serve both directions. Above 0.95 the body
        // is within about 18 degrees of lying flat along z.
        EXPECT_GT(up(end).z * c.towardZ, 0.95f) << c.pose;
        EXPECT_NEAR(glm::length(feet(end)), 0.f, 1e-4f) << c.pose;  // turns about the feet
    }
}

TEST(AnimatedPose, WalkingBobsAboveTheGroundAndUnknownPosesStandStill) {
    for (float phase = 0; phase <= 1; phase += 0.05f) {
        const glm::vec3 f = feet(platform::poseTransform("walk", phase, 0));
        EXPECT_GE(f.y, 0.f);
        EXPECT_LT(f.y, 0.1f);
        EXPECT_GT(up(platform::poseTransform("walk", phase, 0)).y, 0.95f);
    }
    // An unknown name gives exactly the identity, whatever the other arguments are.
    EXPECT_EQ(platform::poseTransform("juggle", 0.5f, 1), glm::mat4(1));
}

TEST(AnimatedPose, WalkingLegsSwingInOppositionAndAFallingFigureGoesStiff) {
    for (float phase : {0.1f, 0.3f, 0.6f, 0.85f}) {
        // The phases above must avoid moments when the leg passes through its middle position, or
        // the check for a nonzero swing would fail.
        const float left = platform::limbSwing("LegL", "walk", phase);
        EXPECT_NE(left, 0.f);
        EXPECT_FLOAT_EQ(platform::limbSwing("LegR", "walk", phase), -left);
        EXPECT_LE(std::abs(left), 30.f);
    }
    for (const char* pose : {"deathForward", "deathBack", "idle"})
        EXPECT_EQ(platform::limbSwing("LegL", pose, 0.3f), 0.f) << pose;
    // Walking swings limbs by name, and the head is not one of them.
    EXPECT_EQ(platform::limbSwing("Head", "walk", 0.3f), 0.f);
}

}  // namespace
