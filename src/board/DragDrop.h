// Makes an element follow the finger while it is dragged, until the level is lost.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/game_object.h"
#include "engine/ui/pointer_event.h"

class DragDrop : public engine::Component,
                 public engine::PointerDownHandler,
                 public engine::DragHandler {
  public:
    static void Reflect(engine::TypeBuilder<DragDrop>& t);

    static constexpr float kDefaultHeight = 0.8689356f;

    bool defaultPosition = false;  // keep the fixed height while dragged
    glm::vec3 defaultSelectPosition{0};

    void Start() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;

  private:
    void Freeze() { _freeze = true; }
    // Held, the element draws in front of everything else on the board (a nested canvas of its
    // own sorting above the board's); dropped, it goes back to its place in the board's order.
    void Raise();
    void Lower();
    glm::vec3 MouseWorldPosition() const;

    bool _freeze = false;
    glm::vec2 _pointer{0};  // the screen point of the event being handled
};
