// What one frame draws, gathered from the world: camera and light, mesh instances, and the
// sprites, labels and particles of the scene and of the overlay, in drawing order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/primitive_mesh.h"
#include "platform/render/sprite_kind.h"

namespace platform {

struct RenderCamera {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
};

struct MeshInstance {
    Primitive mesh = Primitive::Box;
    glm::mat4 model{1};
    glm::vec4 color{1};
    bool castsShadow = true;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class TextVAlign : std::uint8_t { Top, Middle, Bottom };

// One sprite or label: a parallelogram from `origin` (its lower-left corner) along `axisX` and
// `axisY`, in world units for the scene and in screen pixels (origin lower left) for the overlay.
struct UiItem {
    glm::vec3 origin{0};
    glm::vec3 axisX{1, 0, 0};
    glm::vec3 axisY{0, 1, 0};
    glm::vec4 color{1};
    SpriteKind kind = SpriteKind::Solid;
    float param = -1;  // kind-specific: corner radius, fill amount, outline strength; < 0: default
    // Labels (kind Text): the string, its size in the same units as the axes, its alignment.
    std::string text;
    float fontSize = 0;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    bool bold = true;
};

struct RenderList {
    RenderCamera camera;
    glm::vec4 clearColor{0.55f, 0.78f, 0.95f, 1};
    glm::vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
    glm::vec3 lightColor{1.0f, 0.96f, 0.88f};
    glm::vec3 skyAmbient{0.46f, 0.52f, 0.62f};
    glm::vec3 groundAmbient{0.30f, 0.27f, 0.24f};
    bool groundPlane = true;
    glm::vec4 groundColor{0.47f, 0.66f, 0.38f, 1};

    std::vector<MeshInstance> meshes;
    std::vector<UiItem> sceneItems;  // world-space canvases and particles, depth-tested
    std::vector<UiItem> overlay;     // screen-space canvases, in order, on top

    void clear() {
        meshes.clear();
        sceneItems.clear();
        overlay.clear();
    }
};

}  // namespace platform
