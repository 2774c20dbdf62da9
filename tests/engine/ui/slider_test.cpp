// Sliders: the value stays within its bounds and the fill follows it.
#include "engine/ui/slider.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

TEST_F(UiFixture, SliderClampsItsValue) {
    GameObject& hud = overlay().gameObject();
    GameObject& bar = rect(hud, "Bar", {0, 0}, {400, 40});
    GameObject& fill = rect(bar, "Fill", {0, 0}, {0, 0});
    auto& s = bar.addComponent<Slider>();
    s.fillRect = fill.getComponent<RectTransform>();
    s.setMaxValue(10);

    struct Case {
        float set;
        float expected;
    };
    for (Case c : {Case{4.5f, 4.5f}, {15, 10}, {-3, 0}, {10, 10}, {0, 0}, {NAN, 0}}) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << "set " << c.set;
    }
    s.setValue(7.5f);
    EXPECT_FLOAT_EQ(fill.getComponent<RectTransform>()->anchorMax().x, 0.75f);
    // Moving the bounds drags the value along.
    s.setMaxValue(5);
    EXPECT_FLOAT_EQ(s.value(), 5);
    s.setMinValue(6);  // bounds the wrong way round: the minimum wins, nothing undefined
    EXPECT_FLOAT_EQ(s.value(), 6);
    s.setMinValue(0);
    s.setMaxValue(3);
    s.setWholeNumbers(true);
    s.setValue(1.6f);
    EXPECT_FLOAT_EQ(s.value(), 2);
    EXPECT_NEAR(s.normalizedValue(), 2.f / 3.f, 1e-6);
    EXPECT_NEAR(fill.getComponent<RectTransform>()->anchorMax().x, 2.f / 3.f, 1e-6);
}

TEST_F(UiFixture, SliderFollowsThePointerWhileInteractable) {
    GameObject& bar = rect(overlay().gameObject(), "Bar", {0, 0}, {400, 40});
    bar.addComponent<Image>();
    auto& s = bar.addComponent<Slider>();
    s.setMaxValue(4);
    touch(0, TouchPhase::Began, {540 + 100, 960});  // three quarters along
    EXPECT_FLOAT_EQ(s.value(), 3);
    touch(0, TouchPhase::Moved, {540 - 500, 960});  // past the left end
    EXPECT_FLOAT_EQ(s.value(), 0);
    touch(0, TouchPhase::Ended, {540 - 500, 960});
    s.interactable = false;
    tap({540 + 200, 960});
    EXPECT_FLOAT_EQ(s.value(), 0);
}
