// The driver's click, press and screen commands on the UI layer.
#include "engine/driver/driver.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

class UiCommandsTest : public UiFixture {
  protected:
    void SetUp() override {
        // With the 720 x 1280 screen the canvas centre lies at pixel (360, 640), from which the
        // expected positions below are counted.
        world.input().setScreenSize({720, 1280});  // overlay scale 2/3
        GameObject& hud = overlay("HUD").gameObject();
        Image& img = image(hud, "Buy", {150, -300}, {300, 120});
        buy = &img.gameObject().addComponent<Button>();
        buy->onClick.add(*buy, [this] { ++clicks; });
        image(hud, "Label", {0, 0}, {10, 10}).gameObject().setActive(false);
    }
    Json send(Json cmd) { return driver.handle(cmd); }

    // The inherited world is constructed before this member, so the reference handed to the driver
    // is already valid.
    Driver driver{world, 1.f / 60};
    Button* buy = nullptr;
    int clicks = 0;
};

TEST_F(UiCommandsTest, ClickPressesTheButtonOrSaysWhyNot) {
    EXPECT_EQ(send({{"cmd", "click"}, {"path", "HUD/Buy"}})["ok"], true);
    EXPECT_EQ(clicks, 1);

    buy->interactable = false;
    Json a = send({{"cmd", "click"}, {"path", "HUD/Buy"}});
    EXPECT_EQ(a["ok"], false);
    EXPECT_NE(a["error"].get<std::string>().find("not interactable"), std::string::npos);
    // Made interactable again first, so that the next refusal can only come from the inactive
    // object.
    buy->interactable = true;
    buy->gameObject().setActive(false);
    EXPECT_EQ(send({{"cmd", "click"}, {"path", "HUD/Buy"}})["ok"], false);
    EXPECT_EQ(send({{"cmd", "click"}, {"path", "HUD"}})["ok"], false);  // no button there
    // Still 1 from the first click: none of the three refusals reached the listener.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiCommandsTest, ScreenGivesPixelsAndRectAndPressLandsOnIt) {
    Json a = send({{"cmd", "screen"}, {"path", "HUD/Buy"}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    // In numbers: the centre is (360 + 100, 640 - 200) = (460, 440), and the 300 x 120 unit button
    // covers 200 x 80 pixels, starting at x = 460 - 100 = 360.
    const float s = 2.f / 3;
    EXPECT_NEAR(a["x"].get<float>(), 360 + 150 * s, 1e-2);
    EXPECT_NEAR(a["y"].get<float>(), 640 - 300 * s, 1e-2);
    EXPECT_NEAR(a["depth"].get<float>(), 0, 1e-6);
    ASSERT_EQ(a["rect"].size(), 4u);
    EXPECT_NEAR(a["rect"][0].get<float>(), 360 + 150 * s - 150 * s, 1e-2);
    EXPECT_NEAR(a["rect"][2].get<float>(), 300 * s, 1e-2);
    EXPECT_NEAR(a["rect"][3].get<float>(), 120 * s, 1e-2);

    // A scene object is placed through the main camera; without one the command says so.
    world.createObject("Wall").transform().setPosition({0, 0, 10});
    // The fixture makes no camera by itself, so at this point the lookup has none to project
    // through.
    EXPECT_EQ(send({{"cmd", "screen"}, {"path", "Wall"}})["ok"], false);
    camera({0, 0, 0}, {0, 0, 1});
    a = send({{"cmd", "screen"}, {"path", "Wall"}});
    // The wall lies on the camera's axis, 10 units ahead, hence the middle of the 720 pixel width
    // and depth 10.
    EXPECT_NEAR(a["x"].get<float>(), 360, 1e-2);
    EXPECT_NEAR(a["depth"].get<float>(), 10, 1e-4);
    EXPECT_FALSE(a.contains("rect"));

    const std::int64_t before = world.time().frameCount;
    a = send({{"cmd", "press"}, {"path", "HUD/Buy"}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    // A press takes two frames, as the fixture's tap does with its down and up.
    EXPECT_EQ(world.time().frameCount, before + 2);
    // Each test gets a new fixture, so this count started from 0.
    EXPECT_EQ(clicks, 1);
}
