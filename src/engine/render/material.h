// Materials: how a mesh is shaded (a colour). Shared materials are data assets; a renderer hands
// out its own copy on request so that tinting one object never tints another.
#pragma once

#include <memory>

#include "engine/asset.h"
#include "engine/reflect/value.h"

namespace engine {

class Material final : public Asset {
  public:
    static void Reflect(TypeBuilder<Material>& t);

    Color color;

    // A new material with the same values (its own identity: tweens of one never touch the other).
    std::unique_ptr<Material> clone() const { return std::make_unique<Material>(*this); }
};

}  // namespace engine
