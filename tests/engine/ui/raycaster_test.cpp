// The graphic raycaster: what lies under a point, front-most first, on overlays and world-space
// canvases.
#include <gmock/gmock.h>

#include "engine/ui/ui_fixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {
constexpr glm::vec2 kCentre{540, 960};  // the default screen's centre
}

TEST_F(UiFixture, RaycasterListsOverlappingGraphicsFrontMostFirst) {
    Canvas& hud = overlay();
    GameObject& root = hud.gameObject();
    Image& back = image(root, "Back", {0, 0}, {200, 200});
    image(back.gameObject(), "Child", {0, 0}, {50, 50});  // over its parent, under later siblings
    image(root, "Front", {50, 0}, {200, 200});
    image(root, "Disabled", {0, 0}, {300, 300}).setEnabled(false);
    image(root, "Inactive", {0, 0}, {300, 300}).gameObject().setActive(false);
    image(root, "NoTarget", {0, 0}, {300, 300}).raycastTarget = false;
    image(root, "Elsewhere", {400, 0}, {50, 50});

    EXPECT_THAT(namesAt(kCentre + glm::vec2(10, 0)), ElementsAre("Front", "Child", "Back"));
    EXPECT_THAT(namesAt(kCentre + glm::vec2(-90, 0)), ElementsAre("Back"));
    EXPECT_THAT(namesAt(kCentre + glm::vec2(0, 300)), ElementsAre());
}

TEST_F(UiFixture, SortingOrderPutsCanvasesAndNestedCanvasesInFront) {
    GameObject& low = overlay("Low", 0).gameObject();
    image(low, "LowA", {0, 0}, {100, 100});
    // A nested canvas sorting on its own draws over its later siblings, its own image (ahead of
    // the canvas among the object's components) with it; with a raycaster of its own, that
    // raycaster answers for them.
    GameObject& nested = image(low, "Popup", {0, 0}, {100, 100}).gameObject();
    nested.addComponent<Canvas>().overrideSorting = true;
    nested.getComponent<Canvas>()->sortingOrder = 5;
    nested.addComponent<GraphicRaycaster>();
    image(nested, "PopupImage", {0, 0}, {100, 100});
    image(low, "LowB", {0, 0}, {100, 100});
    GameObject& hidden = image(low, "Hidden", {0, 0}, {100, 100}).gameObject();
    hidden.addComponent<Canvas>().setEnabled(false);  // hides its tree, its own image too
    image(hidden, "HiddenImage", {0, 0}, {100, 100});
    GameObject& high = overlay("High", 3).gameObject();
    image(high, "HighA", {0, 0}, {100, 100});

    EXPECT_THAT(namesAt(kCentre), ElementsAre("PopupImage", "Popup", "HighA", "LowB", "LowA"));
    // Each raycaster answers for its own canvas tree only.
    const auto namesFrom = [&](GameObject& o) {
        std::vector<std::string> out;
        for (const auto& h : o.getComponent<GraphicRaycaster>()->raycast(kCentre))
            out.push_back(h.gameObject->name());
        return out;
    };
    EXPECT_THAT(namesFrom(low), ElementsAre("LowB", "LowA"));
    EXPECT_THAT(namesFrom(nested), ElementsAre("PopupImage", "Popup"));
}

// A board lying flat in the world, seen by a camera above and behind it.
class WorldCanvasTest : public UiFixture {
  protected:
    void SetUp() override {
        cam = &camera({0, 10, -6}, {0, 0, 0});
        GameObject& o = world.createObject("Board");
        board = &o.addComponent<Canvas>();
        board->renderMode = RenderMode::WorldSpace;
        o.addComponent<GraphicRaycaster>();
        o.getComponent<RectTransform>()->setSizeDelta({600, 600});
        o.transform().setEulerAngles({90, 0, 0});  // face up; canvas up is world +z
        o.transform().setLocalScale(glm::vec3(0.01f));
        cell = &image(o, "Cell", {100, 100}, {300, 300});
    }
    Camera* cam = nullptr;
    Canvas* board = nullptr;
    Image* cell = nullptr;
};

TEST_F(WorldCanvasTest, HitsGoThroughTheTiltedCamera) {
    const glm::vec3 onScreen = cam->worldToScreenPoint({1, 0, 1});
    ASSERT_GT(onScreen.z, 0);
    auto hits = world.system<UiEvents>().raycastAll(glm::vec2(onScreen));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].graphic.get(), cell);
    EXPECT_NEAR(hits[0].worldPosition.x, 1, 1e-3);
    EXPECT_NEAR(hits[0].worldPosition.y, 0, 1e-3);
    EXPECT_NEAR(hits[0].worldPosition.z, 1, 1e-3);
    EXPECT_FALSE(hits[0].overlay);
    // The cell spans world x and z from -0.5 to 2.5: just past its edge nothing is hit.
    EXPECT_THAT(namesAt(glm::vec2(cam->worldToScreenPoint({2.6f, 0, 1}))), ElementsAre());
    EXPECT_THAT(namesAt(glm::vec2(cam->worldToScreenPoint({2.4f, 0, 1}))), ElementsAre("Cell"));
    // Seen from behind (the camera below the board), the board is not hit.
    cam->transform().setPosition({0, -10, -6});
    cam->transform().lookAt({0, 0, 0});
    EXPECT_THAT(namesAt(glm::vec2(cam->worldToScreenPoint({1, 0, 1}))), ElementsAre());
}

TEST_F(WorldCanvasTest, DraggedElementAboveACellHidesNothing) {
    Image& element = image(board->gameObject(), "Element", {100, 100}, {100, 100});
    element.transform().setPosition({1, 0.8689356f, 1});
    const glm::vec2 at{cam->worldToScreenPoint({1, 0.8689356f, 1})};
    auto hits = world.system<UiEvents>().raycastAll(at);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Element");
    EXPECT_EQ(hits[1].gameObject->name(), "Cell");
    EXPECT_LT(hits[0].distance, hits[1].distance);
}
