// A tween of one value from its start to an end value through an accessor (a getter and setter
// pair, or a direct accessor of a transform or material for speed).
#pragma once

#include <utility>
#include "engine/small_function.h"

#include "engine/tween/tween.h"
#include "engine/tween/tween_value.h"

namespace engine::tween {

// Accessor through two functions; the caller keeps whatever they capture alive (or sets a
// target whose destruction kills the tween).
template <class T>
struct FunctionAccess {
    SmallFunction<T()> get;
    SmallFunction<void(const T&)> set;
};

template <class T, class Access>
class ValueTween : public Tween {
  public:
    using Traits = TweenValue<T>;

    ValueTween(Access access, T end) : access_(std::move(access)), endGiven_(end) {}

    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

  protected:
    void begin() override {
        start_ = access_.get();
        end_ = relative ? Traits::add(start_, endGiven_) : endGiven_;
        resetIncrement();
    }
    void write(float e) override {
        if (snapping_) return writeSnapped(e);
        access_.set(Traits::mix(loopStart_, loopEnd_, e));
    }
    // Out of line: inlined, its call to round made every plain write keep a frame for `this`.
    [[gnu::noinline]] void writeSnapped(float e) {
        access_.set(Traits::snap(Traits::mix(loopStart_, loopEnd_, e)));
    }
    void writeStart() override { access_.set(start_); }
    void advanceIncrement() override {
        const T change = Traits::sub(end_, start_);
        loopStart_ = loopEnd_;
        loopEnd_ = Traits::add(loopEnd_, change);
    }
    void resetIncrement() override {
        loopStart_ = start_;
        loopEnd_ = end_;
    }

    // What every write reads, first: straight after the watch and the loop's time, which end
    // the base, so that the steady step finds them all together.
    T loopStart_{};
    T loopEnd_{};
    Access access_;
    T endGiven_;
    T start_{};
    T end_{};
};

}  // namespace engine::tween
