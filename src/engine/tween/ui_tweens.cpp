// UI tweens: direct accessors of graphics and sliders.
#include "engine/tween/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/world.h"

namespace engine::tween {

namespace {

// Tweens graphics and sliders through small accessors that hold a plain pointer to the component.
// start() names that same component as the target and adds the tween to the manager of the
// component's world, so callers pass no world.
struct GraphicColorAccess {
    Graphic* g;
    Color get() const { return g->color; }
    void set(const Color& c) const { g->color = c; }
};

struct GraphicAlphaAccess {
    Graphic* g;
    float get() const { return g->alpha(); }
    void set(float a) const { g->setAlpha(a); }
};

// Writes through setValue(), so the slider's own handling applies to every tweened value.
struct SliderAccess {
    Slider* s;
    float get() const { return s->value(); }
    void set(float v) const { s->setValue(v); }
};

template <class T, class Access>
TweenRef start(Component& target, Access access, const T& end, float duration) {
    auto tw = std::make_unique<ValueTween<T, Access>>(access, end);
    tw->setDuration(duration);
    tw->setTarget(&target);
    return manager(target.world()).add(std::move(tw));
}

}  // namespace

TweenRef color(Graphic& g, const Color& to, float duration) {
    return start<Color>(g, GraphicColorAccess{&g}, to, duration);
}

TweenRef fade(Graphic& g, float alpha, float duration) {
    return start<float>(g, GraphicAlphaAccess{&g}, alpha, duration);
}

TweenRef sliderValue(Slider& s, float to, float duration) {
    return start<float>(s, SliderAccess{&s}, to, duration);
}

}  // namespace engine::tween
