// Counting taps, the fall-back steps and the slider.
#include "input/WeaponSpeedUp.h"

#include <algorithm>

#include "engine/tween/ui_tweens.h"
#include "engine/world.h"
#include "input/MobileControls.h"
#include "input/WeaponSpeedUpUI.h"

HOLDFAST_REGISTER_COMPONENT(WeaponSpeedUp);

namespace {
constexpr float kSliderTweenSeconds = 0.1f;
}  // namespace

void WeaponSpeedUp::Reflect(engine::TypeBuilder<WeaponSpeedUp>& t) {
    t.field("weaponSpeedUpUI", &WeaponSpeedUp::weaponSpeedUpUI)
        .field("maxTap", &WeaponSpeedUp::maxTap)
        .readOnly("_lastTapTime", &WeaponSpeedUp::_lastTapTime)
        .readOnly("_slider", &WeaponSpeedUp::_slider)
        .readOnly("_tapCount", &WeaponSpeedUp::_tapCount);
    t.op("IncreaseCooldown", &WeaponSpeedUp::IncreaseCooldown)
        .op("AdjustSlider", &WeaponSpeedUp::AdjustSlider);
}

void WeaponSpeedUp::Start() {
    Tovik::Common::MobileControls::EndedTouch.add(this, &WeaponSpeedUp::DecreaseCooldown);
    _slider = gameObject().getComponentInChildren<engine::Slider>();
    if (_slider) _slider->setMaxValue(static_cast<float>(maxTap));
}

void WeaponSpeedUp::DecreaseCooldown(engine::Ray) {
    world().log().debug(std::to_string(_tapCount));
    if (_tapCount >= maxTap / 2 && weaponSpeedUpUI) weaponSpeedUpUI->Deactivate();
    // At the maximum (or past it, should a scene lower maxTap) the tap is dropped.
    if (_tapCount >= maxTap) return;
    _lastTapTime = static_cast<float>(world().time().time);
    ++_tapCount;
    speedUpEvent.raise(Payload());
    AdjustSlider(+1);
}

void WeaponSpeedUp::Update() {
    const float now = static_cast<float>(world().time().time);
    if (now < _lastTapTime + 1.0f || _tapCount <= 0) return;
    --_tapCount;
    IncreaseCooldown();
    _lastTapTime += 0.5f;
}

void WeaponSpeedUp::IncreaseCooldown() {
    speedDownEvent.raise(Payload());
    AdjustSlider(-1);
}

void WeaponSpeedUp::AdjustSlider(float dir) {
    if (!_slider) return;
    // Each step starts its own tween from where the slider stands; a step taken while the last
    // one is still under way aims past that one's end, so quick taps are not lost on the slider.
    const double now = world().time().time;
    const float from = now < _sliderTweenEnd ? _sliderTarget : _slider->value();
    _sliderTarget = std::clamp(from + dir, _slider->minValue(), _slider->maxValue());
    _sliderTweenEnd = now + kSliderTweenSeconds;
    engine::tween::sliderValue(*_slider, _sliderTarget, kSliderTweenSeconds);
}
