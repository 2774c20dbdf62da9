// Graphics: colour, raycast flag, and the tint of the button that uses one.
#include "engine/ui/graphic.h"

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_events.h"
#include "engine/world.h"

namespace engine {

// Looks up a graphic's rectangle, canvas and tinting button afresh on each call, from its own
// object upwards, so nothing here goes stale when the object gets a new parent. The draw colour
// builds on the button lookup, and enabling or disabling tells UiEvents that raycasters' kept
// lists are out of date.
HOLDFAST_REGISTER_COMPONENT(Graphic);

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
    t.field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget)
        .enabledField();
}

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Button* Graphic::tintingButton() const {
    // The nearest button wins, but one that targets another graphic is passed over and the climb
    // goes on.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (Button* b : t->gameObject().getComponents<Button>())
            if (b->target() == this) return b;
    return nullptr;
}

Color Graphic::drawColor() const {
    Color c = color;
    if (const Button* b = tintingButton()) {
        const Color k = b->tint();
        // Multiplied into a copy, so the tint never builds up in color: alpha 0.5 under a tint
        // alpha of 0.5 draws at 0.25.
        c = {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
    }
    return c;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject().addComponent<RectTransform>();
    world().system<UiEvents>();
}

void Graphic::OnEnable() {
    world().system<UiEvents>().graphicsChanged();
}

void Graphic::OnDisable() {
    world().system<UiEvents>().graphicsChanged();
}

}  // namespace engine
