// Material registration.
#include "engine/render/material.h"

namespace engine {

// Registers the material asset type and exposes its colour to reflection.
HOLDFAST_REGISTER_ASSET(Material);

void Material::Reflect(TypeBuilder<Material>& t) {
    t.field("color", &Material::color);
}

}  // namespace engine
