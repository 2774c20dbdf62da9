// The draw list the renderer reads: order, screen rectangles and the look of each graphic.
#include "engine/ui/ui_draw_list.h"

#include <gmock/gmock.h>

#include "engine/ui/ui_fixture.h"

using namespace engine;

// Builds the canvases out of drawing order on purpose: "Top" is made before "HUD" but sorts at 2
// against 0, so its popup has to come last, while the world-space cell comes before both overlays.
TEST_F(UiFixture, DrawListIsInDrawOrderWithWhatTheRendererNeeds) {
    camera({0, 10, -6}, {0, 0, 0});
    GameObject& board = world.createObject("Board");
    board.addComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    image(board, "Cell", {0, 0}, {100, 100});
    GameObject& top = overlay("Top", 2).gameObject();
    image(top, "Popup", {0, 0}, {100, 100});
    GameObject& hud = overlay("HUD", 0).gameObject();
    Image& back = image(hud, "Back", {0, 0}, {200, 100});
    back.sprite = "button";
    auto& b = back.gameObject().addComponent<Button>();
    // Not interactable, so the item must carry the disabled sprite and colour in place of the
    // image's own "button".
    b.interactable = false;
    b.disabledSprite = "button_off";
    Text& label = rect(back.gameObject(), "Label", {0, 0}, {200, 100}).addComponent<Text>();
    label.text = "$15";
    label.bold = true;
    label.color = {1, 0.5f, 0, 1};

    // The list runs from back to front, the reverse of the raycaster's order, and a child such as
    // the label follows its parent.
    const auto items = collectUiDrawList(world);
    std::vector<std::string> order;
    for (const auto& d : items) order.push_back(d.graphic->gameObject().name());
    EXPECT_THAT(order, ::testing::ElementsAre("Cell", "Back", "Label", "Popup"));
    EXPECT_FALSE(items[0].overlay);
    EXPECT_EQ(items[0].camera.get(), Camera::main(world));

    const UiDrawItem& button = items[1];
    EXPECT_STREQ(button.kind, "Image");
    EXPECT_EQ(button.sprite, "button_off");
    EXPECT_EQ(button.color, b.disabledColor);
    // The default screen's centre is (540, 960) and the scale is 1, so a 200 x 100 image starts at
    // 540 - 100 = 440 and 960 - 50 = 910.
    EXPECT_FLOAT_EQ(button.screenMin.x, 440);
    EXPECT_FLOAT_EQ(button.screenMin.y, 910);
    EXPECT_FLOAT_EQ(button.screenSize.x, 200);
    EXPECT_FLOAT_EQ(button.screenSize.y, 100);

    const UiDrawItem& text = items[2];
    EXPECT_STREQ(text.kind, "Text");
    EXPECT_EQ(text.text, "$15");
    EXPECT_TRUE(text.bold);
    EXPECT_EQ(text.color, (Color{1, 0.5f, 0, 1}));  // a label is not the button's target
}
