// The lane stress scene's meshes.
#include "stress/LaneLook.h"

#include "engine/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "engine/world.h"

// Each call adds another child, so a second call on the same object stacks a second mesh. The
// child follows its parent, and its scale multiplies the parent's.
void addLaneLook(engine::GameObject& parent, engine::PrimitiveMesh mesh, const glm::vec3& scale,
                 const engine::Color& color) {
    engine::GameObject& child = parent.world().createObject("Look", &parent.transform());
    child.transform().setLocalScale(scale);
    auto& r = child.addComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
}
