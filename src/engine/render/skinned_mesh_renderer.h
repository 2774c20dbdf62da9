// Skinned mesh renderers: a mesh renderer whose primitive figure is posed by an animator (walk
// cycles, death falls, aiming), drawn procedurally since the game has no model files.
#pragma once

#include <string>

#include "engine/render/mesh_renderer.h"

namespace engine {

class Animator;

class SkinnedMeshRenderer final : public MeshRenderer {
  public:
    static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t);

    Handle<Animator> animator;  // the driving animator; none: the nearest one (see poseAnimator)
    // A figure's skin is one mesh with one material, which our primitive figures split into
    // parts: a part names the body renderer whose colour (flash, tint, grey-out) it is drawn in.
    Handle<MeshRenderer> skinOf;

    // What is drawn: the colour of `skinOf` when it is set, else this renderer's own.
    Color skinColor() const;

    // The animator whose pose is drawn: `animator`, else the first on this object or a parent,
    // else the first below this object. nullptr when there is none.
    Animator* poseAnimator() const;
    // The pose to draw and how far into it (0 to 1); "" and 0 without an animator.
    std::string pose() const;
    float posePhase() const;
};

}  // namespace engine
