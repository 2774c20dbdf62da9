// Canvases: nesting, sorting and the overlay's fit to the screen.
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine {

// Resolves what a canvas takes from the canvases above it, and scales an overlay root to the
// screen. Nesting is found by walking up the transform parents at each call, so a reparented
// canvas needs no update. Awake hands the canvas to UiEvents; fitScreen later gets its scale from
// scaleFactorFor and writes both the transform and the rectangle.
HOLDFAST_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("worldCamera", &Canvas::worldCamera)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("screenMatchMode", &Canvas::screenMatchMode)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor)
        .enabledField();
}

namespace {
Canvas* canvasAbove(const Canvas& c) {
    // Starts at the parent, so a canvas never finds itself. A disabled canvas still counts as a
    // level of nesting.
    for (Transform* t = c.transform().parent(); t; t = t->parent())
        if (auto* p = t->gameObject().getComponent<Canvas>()) return p;
    return nullptr;
}
}  // namespace

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    for (Canvas* p = canvasAbove(*this); p; p = canvasAbove(*p)) root = p;
    return *root;
}

bool Canvas::isRootCanvas() const {
    return canvasAbove(*this) == nullptr;
}

RenderMode Canvas::effectiveRenderMode() const {
    return const_cast<Canvas*>(this)->rootCanvas().renderMode;
}

int Canvas::effectiveSortingOrder() const {
    Canvas* above = canvasAbove(*this);
    // With a root at 0, an overriding canvas at 5 inside it and a plain canvas inside that, the
    // innermost gets 5.
    if (!above || overrideSorting) return sortingOrder;
    return above->effectiveSortingOrder();
}

float Canvas::scaleFactorFor(glm::vec2 screen) const {
    if (uiScaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.f;
    // The divisor is held to at least 1, so a zero reference size cannot divide by zero.
    const float sx = screen.x / std::max(referenceResolution.x, 1.f);
    const float sy = screen.y / std::max(referenceResolution.y, 1.f);
    float s = 1;
    switch (screenMatchMode) {
        // A 1080x2400 screen with a 1080x1920 reference has sx 1 and sy 1.25. Expand takes 1 and
        // Shrink takes 1.25.
        case ScreenMatchMode::Expand:
            s = std::min(sx, sy);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(sx, sy);
            break;
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blended in log space, so that halfway between doubling and halving is no change.
            const float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
            s = std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
            break;
        }
    }
    // A screen of zero width or height can give 0 here, or a NaN through log2. Falling back to 1
    // keeps the division in fitScreen finite.
    return s > 0 && std::isfinite(s) ? s : 1.f;
}

Camera* Canvas::eventCamera() const {
    if (Camera* c = worldCamera.get(); c && c->isActiveAndEnabled()) return c;
    return Camera::main(world());
}

void Canvas::fitScreen(glm::vec2 screen) {
    if (!isRootCanvas() || renderMode != RenderMode::ScreenSpaceOverlay) return;
    const float s = scaleFactorFor(screen);
    Transform& t = transform();
    const glm::vec3 position{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (t.localPosition() != position) t.setLocalPosition(position);
    if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.setLocalRotation(glm::quat(1, 0, 0, 0));
    if (t.localScale() != glm::vec3(s)) t.setLocalScale(glm::vec3(s));
    RectTransform* r = getComponent<RectTransform>();
    if (!r) return;
    r->setAnchorMin({0.5f, 0.5f});
    r->setAnchorMax({0.5f, 0.5f});
    r->setPivot({0.5f, 0.5f});
    r->setSizeDelta(screen / s);
}

void Canvas::Awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    // Not fitted here: a canvas made in code gets its render mode after it wakes. The layout
    // pass fits it before anything reads it.
    world().system<UiEvents>().track(*this);
}

}  // namespace engine
