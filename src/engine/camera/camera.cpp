// Cameras: projection and the screen/world conversions.
#include "engine/camera/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Converts between screen pixels and world space and builds the renderer's matrices. The
// conversions share one path: a pixel becomes a fraction from -1 to 1 about the screen's centre,
// which is scaled by the view's half extent at a depth and then turned and moved by the camera's
// transform. worldToScreenPoint() walks the same path backwards, so a change to one direction
// needs the matching change in the other.
HOLDFAST_REGISTER_COMPONENT(Camera);

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .enabledField();
}

Camera* Camera::main(const World& world) {
    for (GameObject* o : world.findAllWithTag("MainCamera"))
        if (auto* c = o->getComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
    return nullptr;
}

glm::vec2 Camera::screenSize() const {
    glm::vec2 s = world().input().screenSize();
    // At least one pixel each way, so that the aspect and the divisions by the size stay finite
    // when the screen reports zero.
    return {std::max(s.x, 1.f), std::max(s.y, 1.f)};
}

float Camera::aspect() const {
    glm::vec2 s = screenSize();
    return s.x / s.y;
}

glm::vec3 Camera::viewHalfExtent(float depth) const {
    // In perspective the extent grows with depth: at 60 degrees and depth 10 the half height is 10
    // × tan 30°, about 5.77. An orthographic view has the same extent at every depth.
    float halfHeight =
        orthographic ? orthographicSize : depth * std::tan(glm::radians(fieldOfView) * 0.5f);
    return {halfHeight * aspect(), halfHeight, depth};
}

namespace {
// The screen point as a fraction of the screen from its centre: -1 .. 1 on both axes.
glm::vec2 centred(const glm::vec3& screen, glm::vec2 size) {
    // On a screen 1280 wide, x = 960 gives 0.75 × 2 - 1 = 0.5, halfway from the centre to the
    // right edge.
    return {screen.x / size.x * 2.f - 1.f, screen.y / size.y * 2.f - 1.f};
}
}  // namespace

Ray Camera::screenPointToRay(const glm::vec3& screen) const {
    const Transform& t = transform();
    const glm::quat r = t.rotation();
    const glm::vec2 c = centred(screen, screenSize());
    const glm::vec3 h = viewHalfExtent(nearClipPlane);
    const glm::vec3 nearPoint{c.x * h.x, c.y * h.y, nearClipPlane};
    Ray ray;
    if (orthographic) {
        ray.origin = t.position() + r * nearPoint;
        // Orthographic rays are parallel: the screen point shifts the origin and leaves the
        // direction alone.
        ray.direction = r * glm::vec3(0, 0, 1);
    } else {
        ray.origin = t.position() + r * nearPoint;
        // The eye is the origin of camera space, so the offset to the near-plane point is also the
        // ray's direction.
        ray.direction = glm::normalize(r * nearPoint);
    }
    return ray;
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const Transform& t = transform();
    // Undoing the camera's position and rotation leaves the point in camera axes, where z is the
    // depth.
    const glm::vec3 v = glm::inverse(t.rotation()) * (world - t.position());
    const glm::vec2 size = screenSize();
    glm::vec2 c;
    if (orthographic) {
        const glm::vec3 h = viewHalfExtent(0);
        c = {v.x / h.x, v.y / h.y};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        // A point level with the eye has depth 0; a tiny positive depth stands in for the
        // division, while the returned z stays the real one.
        const float d = std::abs(v.z) > 1e-12f ? v.z : 1e-12f;
        c = {v.x / (d * tanHalf * aspect()), v.y / (d * tanHalf)};
    }
    // Undoes centred(): 0.5 on a 1280 wide screen goes back to 960.
    return {(c.x + 1.f) * 0.5f * size.x, (c.y + 1.f) * 0.5f * size.y, v.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const Transform& t = transform();
    const glm::vec2 c = centred(screen, screenSize());
    // In perspective, depth 0 shrinks the extent to nothing, so every pixel gives the camera's own
    // position; callers have to set z.
    const glm::vec3 h = viewHalfExtent(screen.z);
    return t.position() + t.rotation() * glm::vec3(c.x * h.x, c.y * h.y, screen.z);
}

glm::mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Only position and rotation go in, so a scale on the camera's object does not stretch the
    // view.
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +z; OpenGL's look along -z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const glm::vec3 h = viewHalfExtent(0);
        return glm::ortho(-h.x, h.x, -h.y, h.y, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
