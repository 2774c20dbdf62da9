// Buttons: pressed state, tint and click.
#include "engine/ui/button.h"

#include "engine/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/world.h"

namespace engine {

// Keeps one flag that a press sets and a release or disabling clears, and works out the tint from
// it on request. Nothing is pushed to the graphic: Graphic::drawColor looks for the button and
// multiplies by tint().
HOLDFAST_REGISTER_COMPONENT(Button);

void Button::Reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("disabledSprite", &Button::disabledSprite)
        .enabledField();
}

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled();
}

Color Button::tint() const {
    // Tests the field alone, not isInteractable(), so an interactable button whose component is
    // disabled still gets its normal colour.
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return normalColor;
}

Graphic* Button::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}

void Button::OnPointerUp(const PointerEventData&) {
    // Clears without asking isInteractable(), so a button made non-interactable during a press
    // does not stay pressed.
    pressed_ = false;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (isInteractable()) onClick.invoke(world().log());
}

}  // namespace engine
