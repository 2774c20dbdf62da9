// A box collider's fields and volume.
#include "engine/physics/box_collider.h"

namespace engine {

HOLDFAST_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>();
    t.field("size", &BoxCollider::size);
}

}  // namespace engine
