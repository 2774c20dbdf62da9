// Canvases: the root of a UI tree. A screen-space overlay is laid out over the whole screen,
// scaled from a reference resolution; a world-space canvas is placed by its transform in the 3D
// scene and seen through a camera. Canvases nest; a nested canvas may sort on its own.
//
// On an overlay root the layout pass owns the transform: it sits at the screen's centre, scaled
// so that one canvas unit is scaleFactor() pixels, so world positions under it are screen pixels
// from the lower left (with z 0 on the screen's plane).
#pragma once

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflect/field_codec.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
// How an overlay's scale follows the screen.
enum class UiScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// With ScaleWithScreenSize: Expand keeps the whole reference rectangle on screen (the canvas
// grows along the longer side), Shrink fills the screen with it (some of it off screen), and
// MatchWidthOrHeight blends between matching the width (0) and the height (1).
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
  public:
    static void Reflect(TypeBuilder<Canvas>& t);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;          // higher draws in front (roots, and nested with overrideSorting)
    bool overrideSorting = false;  // nested only: sort this subtree by its own sortingOrder
    Handle<Camera> worldCamera;    // world space: the camera it is seen through (main when none)

    UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // ConstantPixelSize

    // The outermost canvas above (or at) this one.
    Canvas& rootCanvas();
    bool isRootCanvas() const;
    // The render mode of the root: a nested canvas draws as its root does.
    RenderMode effectiveRenderMode() const;
    // The order this canvas's own graphics sort by: its own with overrideSorting or at the root,
    // else its parent canvas's.
    int effectiveSortingOrder() const;
    // Pixels per canvas unit on an overlay for a screen of this size.
    float scaleFactorFor(glm::vec2 screen) const;
    // World space: worldCamera or else the main camera; nullptr when there is neither.
    Camera* eventCamera() const;

    // Overlay roots: lays the canvas over the screen (transform and rectangle). Called by the
    // layout pass; harmless on other canvases.
    void fitScreen(glm::vec2 screen);

    void Awake() override;
    // What a raycaster's walk lists depends on which canvases there are and which are on.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::RenderMode, "ScreenSpaceOverlay", "WorldSpace");
HOLDFAST_ENUM_NAMES(engine::UiScaleMode, "ConstantPixelSize", "ScaleWithScreenSize");
HOLDFAST_ENUM_NAMES(engine::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
