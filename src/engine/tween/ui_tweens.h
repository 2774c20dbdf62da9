// Ready-made tweens of UI values: graphic (image, text) colour and alpha, slider value. The
// graphic or slider is the target: destroying it kills the tween.
#pragma once

#include "engine/reflect/value.h"
#include "engine/tween/tween_ref.h"

namespace engine {
class Graphic;
class Slider;
}  // namespace engine

namespace engine::tween {

// All four channels, alpha included.
TweenRef color(Graphic& g, const Color& to, float duration);
TweenRef fade(Graphic& g, float alpha, float duration);
// The slider's value (kept within its bounds by the slider).
TweenRef sliderValue(Slider& s, float to, float duration);

}  // namespace engine::tween
