// Gathers what the world shows into a RenderList: the render camera, every mesh renderer,
// particle and animated pose, and the UI draw list of world-space canvases and overlays.
#pragma once

#include <set>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/render_list.h"

namespace engine {
class World;
}

namespace platform {

class SceneCollector {
  public:
    // Refills `out` for a screen of `screen` pixels. Names the scene gives that we cannot draw
    // (sprites, meshes) are logged once each and drawn as plain shapes.
    void collect(engine::World& world, glm::vec2 screen, RenderList& out);
    bool groundPlane = true;

  private:
    void collectCamera(engine::World& world, glm::vec2 screen, RenderList& out);
    void collectUi(engine::World& world, RenderList& out);
    void collectMeshes(engine::World& world, RenderList& out);
    void collectParticles(engine::World& world, RenderList& out);
    void warnOnce(engine::World& world, const std::string& what);

    std::set<std::string> warned_;
};

}  // namespace platform
