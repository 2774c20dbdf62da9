// Mesh renderers: the own-material rule and what is drawn.
#include "engine/render/mesh_renderer.h"

#include "engine/game_object.h"

namespace engine {

// Resolves which material and colour a renderer uses, creating a private material only when
// material() asks for one.
HOLDFAST_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.enabledField();
    t.field("mesh", &MeshRenderer::mesh);
    t.field("sharedMaterial", &MeshRenderer::sharedMaterialAsset);
    t.field("color", &MeshRenderer::color);
    t.property<Color>("renderColor", [](const MeshRenderer& r) { return r.renderColor(); });
}

Material& MeshRenderer::material() {
    if (!own_) {
        if (const Material* shared = sharedMaterial()) {
            // From here on renderColor() reads the copy, so later changes to the shared material
            // no longer show on this renderer.
            own_ = shared->clone();
            own_->setAssetName(shared->assetName() + " (Instance)");
        } else {
            own_ = std::make_unique<Material>();
            // Starting from the fallback colour keeps the drawn colour unchanged by this call.
            own_->color = color;
        }
    }
    return *own_;
}

Color MeshRenderer::renderColor() const {
    if (own_) return own_->color;
    if (const Material* shared = sharedMaterial()) return shared->color;
    return color;
}

}  // namespace engine
