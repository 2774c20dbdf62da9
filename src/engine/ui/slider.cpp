// Sliders: the clamped value, its fill, and setting it from the pointer.
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_geometry.h"
#include "engine/world.h"

namespace engine {

// Keeps a value between two bounds and shows it through the anchors of a fill rectangle. Setters
// and pointer input all end in one private function, which limits the value, stores it, moves the
// fill and then calls the listener. The pointer gets there by way of a share from 0 to 1 along the
// slider's direction.
HOLDFAST_REGISTER_COMPONENT(Slider);

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.field("fillRect", &Slider::fillRect)
        .field("direction", &Slider::direction)
        .field("interactable", &Slider::interactable);
    t.property<float>(
        "minValue", [](const Slider& s) { return s.minValue(); },
        [](Slider& s, const float& v) { s.setMinValue(v); });
    t.property<float>(
        "maxValue", [](const Slider& s) { return s.maxValue(); },
        [](Slider& s, const float& v) { s.setMaxValue(v); });
    t.property<bool>(
        "wholeNumbers", [](const Slider& s) { return s.wholeNumbers(); },
        [](Slider& s, const bool& v) { s.setWholeNumbers(v); });
    // Last, so that a file's value is clamped by the file's bounds, not the defaults.
    t.property<float>(
        "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, const float& v) { s.setValue(v); });
    t.enabledField();
}

void Slider::set(float v, bool notify) {
    // NaN compares false with both bounds and would slip through the clamp below.
    if (std::isnan(v)) v = min_;
    if (whole_) v = std::round(v);
    // Not std::clamp: bounds set the wrong way round must not be undefined behaviour.
    if (v < min_)
        v = min_;
    else if (v > max_)
        v = max_;
    // No listener call for an equal value, but the fill is still redone because a bound may have
    // moved: 5 of 0 to 10 fills half, and a quarter once the maximum is 20.
    if (v == value_) {
        updateFill();
        return;
    }
    value_ = v;
    updateFill();
    // Called last, so a listener that reads the slider finds the new value and fill in place.
    if (notify && onValueChanged) onValueChanged(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setMinValue(float v) {
    // Setting the stored value again pulls it inside the new bound: raising the minimum from 0 to
    // 3 turns a value of 1 into 3 and notifies.
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool w) {
    whole_ = w;
    set(value_, true);
}

float Slider::normalizedValue() const {
    const float span = max_ - min_;
    // The negated test also catches a NaN span, which a plain comparison with 0 would let through.
    if (!(std::abs(span) > 0)) return 0;
    return (value_ - min_) / span;
}

void Slider::setNormalizedValue(float t) {
    // A share of 0.25 between 10 and 30 gives 15. The share is not limited here; the clamp on the
    // value does that.
    setValue(min_ + (max_ - min_) * t);
}

void Slider::updateFill() {
    RectTransform* fill = fillRect.get();
    if (!fill) return;
    const float t = normalizedValue();
    // Read first so that the anchors across the slider's axis are written back unchanged. At a
    // share of 0.3, left to right spans 0 to 0.3 and right to left spans 0.7 to 1.
    const glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    switch (direction) {
        case SliderDirection::LeftToRight:
            fill->setAnchorMin({0, lo.y}), fill->setAnchorMax({t, hi.y});
            break;
        case SliderDirection::RightToLeft:
            fill->setAnchorMin({1 - t, lo.y}), fill->setAnchorMax({1, hi.y});
            break;
        case SliderDirection::BottomToTop:
            fill->setAnchorMin({lo.x, 0}), fill->setAnchorMax({hi.x, t});
            break;
        case SliderDirection::TopToBottom:
            fill->setAnchorMin({lo.x, 1 - t}), fill->setAnchorMax({hi.x, 1});
            break;
    }
}

void Slider::setFromPointer(const PointerEventData& e) {
    if (!interactable || !isActiveAndEnabled()) return;
    const RectTransform* area = getComponent<RectTransform>();
    const Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    if (!area || !canvas) return;
    const Camera* camera =
        canvas->effectiveRenderMode() == RenderMode::WorldSpace ? canvas->eventCamera() : nullptr;
    const auto hit = uiPlaneHit(*area, uiPointerRay(e.position, camera));
    if (!hit) return;
    const UiRect r = area->rect();
    // With a left edge at -100 and a width of 200, a hit at local x 50 gives 0.75. The tiny floor
    // on the size avoids dividing by zero in an empty rectangle.
    const glm::vec2 f = (glm::vec2(hit->local) - r.min) / glm::max(r.size, glm::vec2(1e-6f));
    float t = 0;
    switch (direction) {
        case SliderDirection::LeftToRight:
            t = f.x;
            break;
        case SliderDirection::RightToLeft:
            t = 1 - f.x;
            break;
        case SliderDirection::BottomToTop:
            t = f.y;
            break;
        case SliderDirection::TopToBottom:
            t = 1 - f.y;
            break;
    }
    // A drag can leave the rectangle, so shares beyond either end stop at 0 or 1.
    setNormalizedValue(std::fmin(std::fmax(t, 0.f), 1.f));
}

// A press sets the value at once, without waiting for movement. Drags repeat the same calculation
// from the current position, with no offset kept from the press.
void Slider::OnPointerDown(const PointerEventData& e) {
    setFromPointer(e);
}
void Slider::OnDrag(const PointerEventData& e) {
    setFromPointer(e);
}

}  // namespace engine
