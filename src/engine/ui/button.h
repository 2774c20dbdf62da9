// Buttons: a click fires when a press and its release land on the same button while it is
// interactable. The button tints its target graphic for its state; a disabled button shows the
// disabled colour (and sprite, when given) and takes no clicks.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflect/value.h"
#include "engine/ui/click_event.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Graphic;

class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
  public:
    static void Reflect(TypeBuilder<Button>& t);

    bool interactable = true;
    ClickEvent onClick;
    Handle<Graphic> targetGraphic;  // tinted by state; the first graphic on this object when none
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::string disabledSprite;  // shown instead of an image's sprite while not interactable

    // Interactable, enabled and on an active object: a press can click it.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    // The colour multiplier for the target graphic now.
    Color tint() const;
    // The graphic the button tints: targetGraphic or the first graphic on its own object.
    Graphic* target() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace engine
