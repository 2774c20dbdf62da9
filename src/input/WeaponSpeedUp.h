// The tap boost: counts taps up to a maximum, lets the count fall back step by step once the
// player stops tapping, shows it on a slider and announces every step to the weapons.
#pragma once

#include "core/Channel.h"
#include "engine/camera/ray.h"
#include "engine/game_object.h"
#include "engine/ui/slider.h"

class WeaponSpeedUpUI;

class WeaponSpeedUp : public engine::Component {
  public:
    // Carries 2 × maxTap: one step of the boost is a weapon's cooldown divided by it.
    using SpeedEvent = Channel<float>;

    static void Reflect(engine::TypeBuilder<WeaponSpeedUp>& t);

    engine::Handle<WeaponSpeedUpUI> weaponSpeedUpUI;  // may be none
    // Declared in this order so that they are created in it, once for the process.
    static inline SpeedEvent speedUpEvent;
    static inline SpeedEvent speedDownEvent;
    int maxTap = 10;

    int TapCount() const { return _tapCount; }

    // A touch ended: counts one tap unless the count is at the maximum.
    void DecreaseCooldown(engine::Ray ray);
    // One step down of the count.
    void IncreaseCooldown();
    void AdjustSlider(float dir);

    void Start() override;
    void Update() override;

  private:
    float Payload() const { return 2.0f * static_cast<float>(maxTap); }

    float _lastTapTime = 0;
    engine::Handle<engine::Slider> _slider;
    int _tapCount = 1;
    float _sliderTarget = 0;      // where the latest slider tween ends
    double _sliderTweenEnd = -1;  // game time at which it ends
};
