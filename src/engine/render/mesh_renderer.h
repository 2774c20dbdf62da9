// Mesh renderers: draw a primitive mesh with a material at the object's transform. The desktop
// renderer reads them; headless they are plain data.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflect/value.h"
#include "engine/render/material.h"
#include "engine/render/primitive_mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    static void Reflect(TypeBuilder<MeshRenderer>& t);

    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Handle<Material> sharedMaterialAsset;  // field "sharedMaterial": a material asset, or none
    Color color;                           // the colour drawn when there is no material at all

    // The shared material (an asset other renderers may use too), or nullptr.
    Material* sharedMaterial() const { return sharedMaterialAsset.get(); }
    void setSharedMaterial(Material* m) { sharedMaterialAsset = m; }
    // This renderer's own material, made on the first call as a copy of the shared one (or of
    // `color` when there is none); changing it never shows on another object. It lives as long
    // as the renderer, so tweens of it die with the renderer.
    Material& material();
    bool hasOwnMaterial() const { return own_ != nullptr; }

    // What is drawn: the own material's colour, else the shared one's, else `color`.
    Color renderColor() const;
    // Enabled, and its object active.
    bool visible() const { return isActiveAndEnabled(); }

  private:
    std::unique_ptr<Material> own_;
};

}  // namespace engine
