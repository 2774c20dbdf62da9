// Cameras: screen points to rays and back, world to screen and back, and the renderer's matrices.
#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/probe.h"
#include "engine/world.h"

using namespace engine;

namespace {
struct CameraCase {
    const char* name;
    bool orthographic;
    glm::vec3 position;
    glm::vec3 lookAt;
};

// Compares each axis on its own with the same tolerance. The label tells which of the many checks
// in a loop went wrong.
void expectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}
}  // namespace

TEST(Camera, ScreenCornersGoToRaysAndBack) {
    World world(quietWorld());
    // The conversions use the world's screen size, so it has to be set before any are made. With
    // 720 by 1280 the centre is pixel (360, 640).
    world.input().setScreenSize({720, 1280});
    const CameraCase cases[] = {
        {"tilted perspective", false, {0, 10, -6}, {0, 0, 0}},
        {"turned perspective", false, {3, 2, 5}, {-1, 0, -2}},
        {"orthographic", true, {0, 10, -6}, {0, 0, 0}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = world.createObject(c.name);
        o.transform().setPosition(c.position);
        o.transform().lookAt(c.lookAt);
        Camera& cam = o.addComponent<Camera>();
        cam.fieldOfView = 50;
        cam.orthographic = c.orthographic;
        // The four corners and the centre are used because a wrong aspect ratio or field of view
        // shows most at the edges, while the centre alone would hide it.
        const glm::vec2 points[] = {{0, 0}, {720, 0}, {0, 1280}, {720, 1280}, {360, 640}};
        for (glm::vec2 p : points) {
            const Ray ray = cam.screenPointToRay(p);
            EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
            // The ray starts on the near plane, and every point on it shows at the same pixel.
            expectNear(cam.worldToScreenPoint(ray.origin), {p, cam.nearClipPlane}, 1e-2f, "origin");
            // These are distances along the ray from the near plane. A slanted ray gains less
            // depth than distance, so the depth is only required to lie beyond the near plane,
            // while the pixel must stay the same.
            for (float d : {1.f, 7.f, 40.f}) {
                const glm::vec3 s = cam.worldToScreenPoint(ray.getPoint(d));
                EXPECT_NEAR(s.x, p.x, 1e-2);
                EXPECT_NEAR(s.y, p.y, 1e-2);
                EXPECT_GT(s.z, cam.nearClipPlane);
            }
            // Screen to world at a depth, and back.
            const glm::vec3 w = cam.screenToWorldPoint({p, 12});
            expectNear(cam.worldToScreenPoint(w), {p, 12}, 1e-2f, "depth 12");
        }
        // The centre ray runs along the camera's forward.
        const Ray centre = cam.screenPointToRay(glm::vec2(360, 640));
        expectNear(centre.direction, o.transform().forward(), 1e-5f, "centre");
    }
}

TEST(Camera, RendererMatricesAgreeWithTheConversions) {
    World world(quietWorld());
    world.input().setScreenSize({720, 1280});
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        GameObject& o = world.createObject("Cam");
        o.transform().setPosition({2, 5, -7});
        o.transform().lookAt({0, 1, 0});
        Camera& cam = o.addComponent<Camera>();
        cam.orthographic = ortho;
        for (glm::vec3 w : {glm::vec3(0, 1, 0), glm::vec3(1.5f, -2, 3), glm::vec3(-4, 0, 1)}) {
            const glm::vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * glm::vec4(w, 1);
            // The divide by w turns clip space into the range -1 to 1. It matters for the
            // perspective camera and changes nothing for an orthographic one, where w is 1.
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            const glm::vec3 s = cam.worldToScreenPoint(w);
            // Maps -1 to 1 onto the pixels by half the screen size: 0 becomes 360 across and 640
            // up, and 1 becomes 720 and 1280. The y axis is not flipped between the matrices and
            // the screen points.
            EXPECT_NEAR((ndc.x + 1) * 360, s.x, 1e-2);
            EXPECT_NEAR((ndc.y + 1) * 640, s.y, 1e-2);
            EXPECT_GT(clip.w, 0);
        }
    }
}

TEST(Camera, MainCameraIsTheLiveOneTaggedMainCamera) {
    World world(quietWorld());
    EXPECT_EQ(Camera::main(world), nullptr);
    world.createObject("Untagged").addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), nullptr);
    GameObject& off = world.createObject("Off");
    off.setTag("MainCamera");
    // The tag alone is not enough: this camera is created first, but it is disabled, so the later
    // one must be found.
    off.addComponent<Camera>().setEnabled(false);
    GameObject& on = world.createObject("On");
    on.setTag("MainCamera");
    Camera& cam = on.addComponent<Camera>();
    EXPECT_EQ(Camera::main(world), &cam);
    // The camera component itself is still enabled. Deactivating its object is enough to take it
    // out of the search.
    on.setActive(false);
    EXPECT_EQ(Camera::main(world), nullptr);
}
