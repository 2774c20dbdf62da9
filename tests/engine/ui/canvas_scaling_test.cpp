// Overlay canvases: scaled from the 1080 x 1920 reference so the HUD fits every portrait aspect,
// with anchored elements following the screen's edges.
#include "engine/ui/ui_fixture.h"

using namespace engine;

namespace {
struct ScreenCase {
    const char* name;
    glm::vec2 screen;
    float scale;       // pixels per canvas unit
    glm::vec2 canvas;  // the canvas's size in units
};
}  // namespace

TEST_F(UiFixture, OverlayFitsPortraitAspectsAndKeepsAnchorsOnTheEdges) {
    Canvas& hud = overlay();
    GameObject& root = hud.gameObject();
    // A coin counter in the top right corner, a shop bar along the bottom, a reference-sized panel.
    GameObject& coins = rect(root, "Coins", {0, 0}, {200, 80});
    auto* coinsRect = coins.getComponent<RectTransform>();
    coinsRect->setAnchorMin({1, 1});
    coinsRect->setAnchorMax({1, 1});
    coinsRect->setPivot({1, 1});
    coinsRect->setAnchoredPosition({-20, -20});
    GameObject& shop = rect(root, "Shop", {0, 0}, {0, 300});
    auto* shopRect = shop.getComponent<RectTransform>();
    shopRect->setAnchorMin({0, 0});
    shopRect->setAnchorMax({1, 0});
    shopRect->setPivot({0.5f, 0});
    shopRect->setAnchoredPosition({0, 40});
    GameObject& panel = rect(root, "Panel", {0, 0}, {1080, 1920});

    const ScreenCase cases[] = {
        {"9:16", {1080, 1920}, 1, {1080, 1920}},
        {"9:16 small", {720, 1280}, 2.f / 3, {1080, 1920}},
        {"9:21", {1080, 2520}, 1, {1080, 2520}},
        {"9:21 small", {720, 1680}, 2.f / 3, {1080, 2520}},
        {"3:4", {1536, 2048}, 16.f / 15, {1440, 1920}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.input().setScreenSize(c.screen);
        frame();
        EXPECT_NEAR(hud.scaleFactorFor(c.screen), c.scale, 1e-5);
        const glm::vec2 size = root.getComponent<RectTransform>()->size();
        EXPECT_NEAR(size.x, c.canvas.x, 1e-2);
        EXPECT_NEAR(size.y, c.canvas.y, 1e-2);
        // Corners in screen pixels: world positions under an overlay are pixels.
        const auto coinCorners = coinsRect->worldCorners();
        EXPECT_NEAR(coinCorners[2].x, c.screen.x - 20 * c.scale, 1e-2);
        EXPECT_NEAR(coinCorners[2].y, c.screen.y - 20 * c.scale, 1e-2);
        const auto shopCorners = shopRect->worldCorners();
        EXPECT_NEAR(shopCorners[0].x, 0, 1e-2);
        EXPECT_NEAR(shopCorners[0].y, 40 * c.scale, 1e-2);
        EXPECT_NEAR(shopCorners[2].x, c.screen.x, 1e-2);
        // The whole reference layout stays on screen.
        const auto p = panel.getComponent<RectTransform>()->worldCorners();
        EXPECT_GE(p[0].x, -1e-2);
        EXPECT_GE(p[0].y, -1e-2);
        EXPECT_LE(p[2].x, c.screen.x + 1e-2);
        EXPECT_LE(p[2].y, c.screen.y + 1e-2);
        EXPECT_NEAR(coinsRect->anchoredPosition().x, -20, 1e-3);
    }
}

TEST_F(UiFixture, MovedUiObjectsKeepTheirNewPlaceWhenTheScreenChanges) {
    Canvas& hud = overlay();
    GameObject& hand = rect(hud.gameObject(), "Hand", {0, 0}, {50, 50});
    auto* r = hand.getComponent<RectTransform>();
    r->setAnchorMin({0.5f, 1});
    r->setAnchorMax({0.5f, 1});
    r->setAnchoredPosition({0, -100});
    frame();
    // A tween or the game moves the transform itself; the anchored position follows.
    hand.transform().setLocalPosition(hand.transform().localPosition() + glm::vec3(30, 20, 0));
    EXPECT_NEAR(r->anchoredPosition().x, 30, 1e-3);
    EXPECT_NEAR(r->anchoredPosition().y, -80, 1e-3);
    world.input().setScreenSize({1080, 2520});
    frame();
    EXPECT_NEAR(r->anchoredPosition().x, 30, 1e-3);
    EXPECT_NEAR(r->anchoredPosition().y, -80, 1e-3);
    EXPECT_NEAR(hand.transform().position().y, 2520 - 80, 1e-2);
}
