// Skinned mesh renderers: finding the animator that poses them.
#include "engine/render/skinned_mesh_renderer.h"

#include "engine/anim/animator.h"
#include "engine/game_object.h"

namespace engine {

// Finds the animator that poses a skinned mesh and the colour it is drawn in. Pose name and phase
// both go through poseAnimator(), which searches again on each call when no animator is assigned.
HOLDFAST_REGISTER_COMPONENT(SkinnedMeshRenderer);

void SkinnedMeshRenderer::Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.base<MeshRenderer>();
    t.field("animator", &SkinnedMeshRenderer::animator)
        .field("skinOf", &SkinnedMeshRenderer::skinOf);
    t.property<std::string>("pose", [](const SkinnedMeshRenderer& r) { return r.pose(); });
}

Animator* SkinnedMeshRenderer::poseAnimator() const {
    if (Animator* a = animator.get()) return a;
    if (Animator* a = gameObject().getComponentInParent<Animator>()) return a;
    return gameObject().getComponentInChildren<Animator>(true);
}

Color SkinnedMeshRenderer::skinColor() const {
    const MeshRenderer* body = skinOf.get();
    // Only one link is followed: the body's renderColor() is used, not its own skinOf. An unset or
    // self-pointing link falls back to this renderer's colour.
    return body && body != this ? body->renderColor() : renderColor();
}

std::string SkinnedMeshRenderer::pose() const {
    const Animator* a = poseAnimator();
    return a ? a->pose() : std::string();
}

float SkinnedMeshRenderer::posePhase() const {
    const Animator* a = poseAnimator();
    return a ? a->posePhase() : 0.f;
}

}  // namespace engine
