// What the renderer needs to draw the UI, in the order to draw it: world-space canvases first
// (to be drawn in the 3D pass through their camera, in this order, without depth writes within
// a canvas), then overlays from the lowest sorting order up, each canvas in draw order (a parent
// before its children, earlier siblings before later ones).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "engine/reflect/value.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

class World;
class Graphic;
class Canvas;
class Camera;

struct UiDrawItem {
    Handle<Graphic> graphic;
    Handle<Canvas> canvas;  // the root canvas
    bool overlay = true;
    Handle<Camera> camera;  // world space: the camera the canvas is seen through
    int sortingOrder = 0;
    int depth = 0;
    // Corners in world space (lower left, upper left, upper right, lower right). On an overlay the
    // world is the screen: x, y in pixels from the lower left.
    std::array<glm::vec3, 4> corners{};
    // On an overlay: the screen-pixel bounding box (x, y, width, height from the lower left).
    glm::vec2 screenMin{0};
    glm::vec2 screenSize{0};
    float pixelsPerUnit = 1;  // overlay: screen pixels per canvas unit (text sizes are in units)

    const char* kind = "";  // "Image" or "Text"
    Color color;            // already tinted by a button's state
    // Image
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Text
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// Lays the UI out, then lists every enabled graphic on an active object under a canvas.
std::vector<UiDrawItem> collectUiDrawList(World& world);

}  // namespace engine
