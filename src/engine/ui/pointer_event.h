// Pointer events: the record a press, drag or release carries, the raycast hit it came from, and
// the handler interfaces that components take on to receive them. A component receives an event
// when the event system sends it to the component's object (see UiEvents):
//
//   class DragDrop : public engine::Component, public engine::PointerDownHandler,
//                    public engine::DragHandler { ... };
//
// Derive from Component first, so that a component's address is its Component's address.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/handle.h"
#include "engine/reflect/field_codec.h"

namespace engine {

class GameObject;
class Graphic;
class GraphicRaycaster;
class EventSystem;
class Camera;
class Canvas;

// One graphic under a screen point.
struct RaycastResult {
    Handle<GameObject> gameObject;  // the graphic's object: callers test its layer and components
    Handle<Graphic> graphic;
    Handle<GraphicRaycaster> module;  // the raycaster that found it
    Handle<Canvas> rootCanvas;        // the outermost canvas of the graphic
    float distance = 0;               // along the ray (world space) or 0 on an overlay
    glm::vec3 worldPosition{0};       // where the ray meets the graphic's plane
    glm::vec2 screenPosition{0};
    int sortingOrder = 0;  // of the graphic's canvas
    int depth = 0;         // draw order within its root canvas; higher is in front
    bool overlay = true;   // on a screen-space overlay (in front of every world-space canvas)

    bool isValid() const { return static_cast<bool>(gameObject); }
};

// The record of one pointer (a finger or the mouse), handed to every handler.
struct PointerEventData {
    static void Reflect(StructBuilder<PointerEventData>& b);

    PointerEventData() = default;
    explicit PointerEventData(EventSystem* system);

    Handle<EventSystem> eventSystem;
    int pointerId = -1;               // the finger id, or -1 for the mouse
    glm::vec2 position{0};            // screen pixels from the lower left
    glm::vec2 delta{0};               // movement since the last event of this pointer
    glm::vec2 pressPosition{0};       // where the press began
    Handle<GameObject> pointerPress;  // the object that took the press
    Handle<GameObject> pointerDrag;   // the object that receives the drags
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool dragging = false;  // the pointer has moved since the press

    // The camera of the world-space canvas the press landed on; nullptr on an overlay.
    Camera* pressEventCamera() const;
};

class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
