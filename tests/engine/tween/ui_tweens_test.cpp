// UI tweens: image alpha fades in then out (the level fade), slider steps from where it stands.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

using engine::World;
namespace tw = engine::tween;

// The fade out is started from the fade in's completion callback, so the two never overlap: alpha
// reaches exactly 1 at 0.125 s, stands between 0 and 1 after another 0.25 s of the 0.5 s fade, and
// is 0 once that has run out.
TEST(UiTweens, FadeInThenOutOnCompletionAndColourKeepsAlpha) {
    World w(quietWorld());
    auto& img = w.createObject("Fade").addComponent<engine::Image>();
    img.setAlpha(0);
    tw::fade(img, 1, 0.125f).onComplete([&] { tw::fade(img, 0, 0.5f); });
    testkit::runFor(w, 0.125f);
    EXPECT_EQ(img.alpha(), 1);
    testkit::runFor(w, 0.25f);
    EXPECT_GT(img.alpha(), 0);
    EXPECT_LT(img.alpha(), 1);
    testkit::runFor(w, 0.5f);
    EXPECT_EQ(img.alpha(), 0);
    // The target's own alpha counts as well: the image stands at alpha 0 here and has to end at
    // 0.5.
    tw::color(img, {1, 0, 0, 0.5f}, 0.25f);
    testkit::runFor(w, 0.25f);
    EXPECT_EQ(img.color, (engine::Color{1, 0, 0, 0.5f}));
}

TEST(UiTweens, SliderStepsEachStartFromWhereTheSliderStands) {
    World w(quietWorld());
    auto& s = w.createObject("Boost").addComponent<engine::Slider>();
    s.setMaxValue(10);
    s.setValue(2);
    tw::sliderValue(s, s.value() + 1, 0.125f);
    testkit::runFor(w, 0.0625f);
    tw::sliderValue(s, s.value() + 1, 0.125f);  // from mid-way: ends one above that
    const float mid = s.value();
    testkit::runFor(w, 0.25f);
    // Ending above 3 shows that the first tween, whose target was 2 + 1, no longer decides the
    // value.
    EXPECT_GT(s.value(), 3);
    EXPECT_NEAR(s.value(), mid + 1, 0.3f);
    w.destroy(s.gameObject());
    auto ref = tw::sliderValue(s, 9, 1);
    // Only a quarter of the tween's one second passes, so it cannot be inactive merely by having
    // finished.
    testkit::runFor(w, 0.25f);
    EXPECT_FALSE(ref.active());
}
