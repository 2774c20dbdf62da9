// The UI frame work (an engine system, made by the first canvas or event system that wakes):
//
// - Layout, right after the input snapshot and again after LateUpdate: overlay canvases are fitted
//   to the screen and every RectTransform follows its parent's rectangle.
// - Pointer dispatch, right after the input snapshot, before Update. Touches are the pointers
//   when there are any this frame (or a finger is still down); the mouse otherwise.
//   * press: the front-most raycast hit over every raycaster; its object or the first parent with
//     a PointerDownHandler takes OnPointerDown (every live handler component on that object). With
//     no pointer-down handler, the first object up the chain with a click handler takes the press.
//     The drag target is the first object up the chain with a DragHandler.
//   * move: each frame the pointer moves while pressed, the drag target gets OnDrag.
//   * release: the pressed object gets OnPointerUp; when the release lands on the same object's
//     click handler, OnPointerClick. A cancelled touch releases without a click.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/component_list.h"
#include "engine/handle.h"
#include "engine/system.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Canvas;
class GameObject;
class GraphicRaycaster;
class RectTransform;
class Transform;

class UiEvents : public System {
  public:
    static constexpr FrameSlot kSlot = FrameSlot::UiEvents;
    using System::System;

    void afterInput() override;
    void lateAdvance(float dt, float realDt) override;

    // Fits overlays to the screen and moves anchored objects with their parents now. Only the
    // rectangles that something can have moved are followed: those whose own values or taking
    // part changed since the last layout, those given a new parent, and everything below them.
    void layout();
    // Canvases and rectangles join the layout as they wake; only they are walked, so a layout
    // costs the size of the UI, not of a scene crowded with 3D objects.
    void track(Canvas& canvas);
    void track(RectTransform& rect);
    // Raycasters join as they wake, for the same reason: a press asks only them.
    void track(GraphicRaycaster& raycaster);
    // Every hit under the point from every live raycaster, front-most first (after a layout).
    std::vector<RaycastResult> raycastAll(glm::vec2 screenPoint);

    // Sends a press and release to `target`'s handlers as a pointer at `screenPoint` would, without
    // asking what lies under the point (the driver's click).
    void sendClick(GameObject& target, glm::vec2 screenPoint);

    // The pointer's record while it is down; nullptr when it is not (tests, tools).
    const PointerEventData* pointer(int pointerId) const;

  private:
    friend class RectTransform;
    // `rect` changed in a way that can move it and the rectangles below it.
    void changed(RectTransform& rect);
    // `rect` is being destroyed: it leaves the list of rectangles.
    void untrack(RectTransform& rect);

    struct PointerState {
        PointerEventData data;
        glm::vec2 last{0};
    };
    void press(int id, glm::vec2 position);
    void move(int id, glm::vec2 position);
    void release(int id, glm::vec2 position, bool cancelled);
    // raycastAll for the dispatch: the layout is redone only when a handler ran since the last.
    std::vector<RaycastResult> hitsAt(glm::vec2 screenPoint);
    std::vector<RaycastResult> sortedHits(glm::vec2 screenPoint);

    std::map<int, PointerState> down_;
    std::vector<Handle<Canvas>> canvases_;
    // Every awake rectangle, with the parent it was last laid out under: a re-parenting is seen
    // by comparing that, as nothing else tells the layout of it. Each layout reads every entry,
    // so an entry holds plain pointers, kept true by the lifecycle: a rectangle joins as it wakes
    // and leaves in its OnDestroy, which every awake component gets before it goes.
    struct TrackedRect {
        RectTransform* rect = nullptr;
        const Transform* transform = nullptr;  // the rectangle's own, alive as long as it is
        const Transform* parent = nullptr;     // for comparison only
    };
    std::vector<TrackedRect> rects_;
    std::vector<Handle<RectTransform>> changed_;
    ComponentList<GraphicRaycaster> raycasters_;
    // Something joined out of order since the last layout.
    bool reorderCanvases_ = false;
    bool laidOut_ = false;  // no handler has run since the last layout
    std::uint64_t layoutPass_ = 0;
};

}  // namespace engine
