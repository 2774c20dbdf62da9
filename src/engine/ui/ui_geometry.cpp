// Screen points against UI rectangles.
#include "engine/ui/ui_geometry.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/camera.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// Overlays lie on the screen's plane (z 0); the overlay ray starts this far in front of it.
constexpr float kOverlayRayStart = 1e4f;
}  // namespace

Ray uiPointerRay(glm::vec2 screenPoint, const Camera* camera) {
    if (camera) return camera->screenPointToRay(screenPoint);
    return Ray{{screenPoint.x, screenPoint.y, -kOverlayRayStart}, {0, 0, 1}};
}

std::optional<UiPlaneHit> uiPlaneHit(const RectTransform& rect, const Ray& ray) {
    return uiPlaneHit(rect, ray, rect.transform().forward());
}

std::optional<UiPlaneHit> uiPlaneHit(const RectTransform& rect, const Ray& ray,
                                     const glm::vec3& normal) {
    const Transform& t = rect.transform();
    const float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < 1e-8f) return std::nullopt;
    const float distance = glm::dot(t.position() - ray.origin, normal) / along;
    if (!(distance >= 0)) return std::nullopt;  // behind, or not a number
    UiPlaneHit hit;
    hit.distance = distance;
    hit.world = ray.getPoint(distance);
    hit.local = t.inverseTransformPoint(hit.world);
    return hit;
}

}  // namespace engine
