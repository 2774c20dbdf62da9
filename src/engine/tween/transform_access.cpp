// The rare, world-position half of an axis move.
#include "engine/tween/transform_access.h"

namespace engine::tween {

void setWorldAxis(Transform& t, int axis, float v) {
    glm::vec3 p = t.position();
    p[axis] = v;
    t.setPosition(p);
}

}  // namespace engine::tween
