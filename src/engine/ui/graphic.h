// Graphics: what a canvas draws and the pointer can hit. Each has a colour (alpha included) and a
// raycast-target flag; its rectangle is its object's RectTransform (added when missing).
#pragma once

#include "engine/component.h"
#include "engine/reflect/value.h"

namespace engine {

class Canvas;
class RectTransform;
class Button;

class Graphic : public Component {
  public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }

    // The graphic's rectangle; nullptr only before it wakes without one.
    RectTransform* rectTransform() const;
    // The nearest canvas at or above this object; nullptr outside every canvas.
    Canvas* canvas() const;
    // The colour to draw with: color tinted by a button that uses this graphic as its target.
    Color drawColor() const;
    // The button at or above this object whose target is this graphic; nullptr when none.
    Button* tintingButton() const;

    void Awake() override;
    // A raycaster's list of graphics is kept until one starts or stops drawing.
    void OnEnable() override;
    void OnDisable() override;

    // What the drawing helper shows; each graphic kind says which it is.
    virtual const char* kind() const = 0;
};

}  // namespace engine
