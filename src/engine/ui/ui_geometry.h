// Where a screen point meets a UI rectangle: the pointer's ray (straight into the screen on an
// overlay, through the camera on a world-space canvas) against the rectangle's plane.
#pragma once

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/ray.h"

namespace engine {

class Camera;
class RectTransform;

// The ray of a screen point: through `camera`, or, with none (an overlay), from in front of the
// screen straight into it along +z.
Ray uiPointerRay(glm::vec2 screenPoint, const Camera* camera);

struct UiPlaneHit {
    glm::vec3 world{0};
    glm::vec3 local{0};  // in the rectangle's local space
    float distance = 0;  // along the ray
};
// Where the ray meets the plane of `rect` (its local z = 0); nothing when the ray runs along the
// plane or meets it behind its origin.
std::optional<UiPlaneHit> uiPlaneHit(const RectTransform& rect, const Ray& ray);
// The same with the plane's normal (the rectangle's forward) already in hand.
std::optional<UiPlaneHit> uiPlaneHit(const RectTransform& rect, const Ray& ray,
                                     const glm::vec3& normal);

}  // namespace engine
