// Cameras: perspective or orthographic projection, and the conversions between the screen and
// the world that touch input and world-space UI rely on.
//
// Screen points are in pixels from the lower left corner of the screen (Input::screenSize());
// depth is the distance along the camera's forward axis (+z, left-handed, as Transform).
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/ray.h"
#include "engine/component.h"
#include "engine/reflect/value.h"

namespace engine {

class Camera : public Component {
  public:
    static void Reflect(TypeBuilder<Camera>& t);

    float fieldOfView = 60;  // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units (orthographic)
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The first live camera on an active object tagged "MainCamera", in creation order; nullptr
    // when there is none.
    static Camera* main(const World& world);

    glm::vec2 screenSize() const;
    float aspect() const;  // width / height of the screen

    // The ray from the near plane through the screen point (x, y in pixels; z is ignored).
    Ray screenPointToRay(const glm::vec3& screen) const;
    Ray screenPointToRay(const glm::vec2& screen) const {
        return screenPointToRay(glm::vec3(screen, 0));
    }
    // (x, y) in screen pixels and z the depth along the view; points behind the camera get a
    // negative depth (their x, y are then mirrored and meaningless).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // The world point at screen (x, y) and view depth z; the inverse of worldToScreenPoint.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

    // For the renderer, in OpenGL's conventions: the view matrix looks down -z (the camera's
    // forward is flipped), and the projection maps to clip space with depth in [-1, 1].
    glm::mat4 viewMatrix() const;
    glm::mat4 projectionMatrix() const;

  private:
    glm::vec3 viewHalfExtent(float depth) const;  // half width and height of the view at a depth
};

}  // namespace engine
