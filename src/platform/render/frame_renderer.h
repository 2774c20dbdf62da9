// Draws a RenderList: sky clear, lit meshes and ground, blob shadows, the scene's sprites and
// particles, then the overlay on top. Owns the GL passes and the label cache.
#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/mesh_pass.h"
#include "platform/render/render_list.h"
#include "platform/render/sprite_pass.h"
#include "platform/render/text_cache.h"

namespace engine {
class Log;
}

namespace platform {

class FrameRenderer {
  public:
    // Needs a current GL 3.3 context. False with `error` when the shaders do not build; a missing
    // font only costs the labels.
    bool init(engine::Log& log, std::string& error);
    // Draws into the bound framebuffer, whose size is `pixels`. The overlay's coordinates are
    // screen pixels of a screen of `screen` size; with pixels larger than screen (a screenshot
    // with a size factor) everything is drawn larger, labels rendered afresh at the larger size.
    void render(const RenderList& list, glm::ivec2 pixels, glm::vec2 screen);
    void endFrame() { text_.endFrame(); }
    TextCache& text() { return text_; }

  private:
    void addItems(const std::vector<UiItem>& items, const glm::mat4& viewProj, glm::ivec2 pixels,
                  float overlayScale, bool overlay, std::vector<SpriteQuad>& out);
    void addLabel(const UiItem& item, float pixelsPerUnit, std::vector<SpriteQuad>& out);
    void addShadows(const RenderList& list, std::vector<SpriteQuad>& out) const;

    MeshPass meshes_;
    SpritePass sprites_;
    TextCache text_;
    std::vector<SpriteQuad> quads_;
};

}  // namespace platform
