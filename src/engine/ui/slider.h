// Sliders: a value between a minimum and a maximum, shown by a fill rectangle whose anchors span
// the filled share. The value is always kept within the bounds (and whole when wholeNumbers).
// While interactable, a press or drag on the slider sets the value under the pointer.
#pragma once

#include <functional>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/reflect/field_codec.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component, public PointerDownHandler, public DragHandler {
  public:
    static void Reflect(TypeBuilder<Slider>& t);

    Handle<RectTransform> fillRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    // Code listeners for value changes (not a scene binding).
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float minValue() const { return min_; }
    void setMinValue(float v);
    float maxValue() const { return max_; }
    void setMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool w);
    // 0 at the minimum, 1 at the maximum (0 when the two are equal).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void Awake() override { updateFill(); }

  private:
    void set(float v, bool notify);
    void updateFill();
    void setFromPointer(const PointerEventData& eventData);

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
};

}  // namespace engine

HOLDFAST_ENUM_NAMES(engine::SliderDirection, "LeftToRight", "RightToLeft", "BottomToTop",
                    "TopToBottom");
