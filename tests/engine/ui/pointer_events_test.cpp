// Pointer dispatch: presses, drags and clicks through the UI event system.
#include <gmock/gmock.h>

#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_fixture.h"

using namespace engine;

namespace {
constexpr glm::vec2 kCentre{540, 960};

// Records the pointer calls it gets; can follow the pointer at a fixed height, as the board's
// draggable elements do.
class PointerProbe : public Component, public PointerDownHandler, public DragHandler {
  public:
    static void Reflect(TypeBuilder<PointerProbe>&) {}
    std::vector<std::string> calls;
    bool followAtHeight = false;
    float height = 0.8689356f;

    glm::vec3 mouseWorldPosition(glm::vec2 pointer) const {
        Camera* cam = Camera::main(world());
        const float depth = cam->worldToScreenPoint(transform().position()).z;
        return cam->screenToWorldPoint({pointer, depth});
    }
    void OnPointerDown(const PointerEventData& e) override {
        calls.push_back("down " + std::to_string(static_cast<int>(e.position.x)));
    }
    void OnDrag(const PointerEventData& e) override {
        calls.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
        if (followAtHeight) {
            const glm::vec3 p = mouseWorldPosition(e.position);
            transform().setPosition({p.x, height, p.z});
        }
    }
};
HOLDFAST_REGISTER_COMPONENT(PointerProbe);

struct Counter {
    int clicks = 0;
};
}  // namespace

class PointerEventsTest : public UiFixture {
  protected:
    Button& button(const std::string& name, glm::vec2 at, Counter& counter) {
        Image& img = image(overlay().gameObject(), name, at, {200, 100});
        auto& b = img.gameObject().addComponent<Button>();
        b.onClick.add(b, [&counter] { ++counter.clicks; });
        return b;
    }
};

TEST_F(PointerEventsTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Counter a, b;
    Button& left = button("Left", {-300, 0}, a);
    button("Right", {300, 0}, b);
    const glm::vec2 onLeft = kCentre + glm::vec2(-300, 0), onRight = kCentre + glm::vec2(300, 0);

    tap(onLeft);
    EXPECT_EQ(a.clicks, 1);

    // Press on one, release on the other: neither clicks.
    touch(0, TouchPhase::Began, onLeft);
    EXPECT_TRUE(left.isPressed());
    touch(0, TouchPhase::Moved, onRight);
    touch(0, TouchPhase::Ended, onRight);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.clicks, 0);
    EXPECT_FALSE(left.isPressed());

    // Leaving and coming back before the release still clicks.
    touch(0, TouchPhase::Began, onLeft);
    touch(0, TouchPhase::Moved, onRight);
    touch(0, TouchPhase::Ended, onLeft);
    EXPECT_EQ(a.clicks, 2);

    // A cancelled touch does not click.
    touch(0, TouchPhase::Began, onLeft);
    touch(0, TouchPhase::Cancelled, onLeft);
    EXPECT_EQ(a.clicks, 2);

    // The mouse clicks as a finger does.
    world.input().setMouse(onLeft, true);
    frame();
    world.input().setMouse(onLeft, false);
    frame();
    EXPECT_EQ(a.clicks, 3);
}

TEST_F(PointerEventsTest, DisabledButtonDoesNotClickAndLooksDisabled) {
    Counter a;
    Button& b = button("Buy", {0, 0}, a);
    b.interactable = false;
    tap(kCentre);
    EXPECT_EQ(a.clicks, 0);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.target()->drawColor(), b.disabledColor);
    // The disabled button still takes the press: what lies behind it gets nothing.
    b.interactable = true;
    b.setEnabled(false);
    tap(kCentre);
    EXPECT_EQ(a.clicks, 0);
    b.setEnabled(true);
    tap(kCentre);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(b.target()->drawColor(), b.normalColor);
}

TEST_F(PointerEventsTest, BindingsRunAfterCodeListenersAndDestroyedListenersAreSkipped) {
    Counter a;
    Button& b = button("Go", {0, 0}, a);
    GameObject& target = world.createObject("Target");
    Probe& probe = target.addComponent<Probe>();
    b.onClick.bindings.entries.push_back({Handle<Component>(&probe), "Bump", {}});
    GameObject& listener = world.createObject("Listener");
    int heard = 0;
    b.onClick.add(listener, [&heard] { ++heard; });
    tap(kCentre);
    EXPECT_EQ(a.clicks, 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe.counter, 1);
    world.destroy(listener);
    frame();
    tap(kCentre);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(probe.counter, 2);
}

TEST_F(PointerEventsTest, PressGoesToTheFrontGraphicOrItsFirstHandlingParent) {
    GameObject& hud = overlay().gameObject();
    Image& panel = image(hud, "Panel", {0, 0}, {400, 400});
    auto& handler = panel.gameObject().addComponent<PointerProbe>();
    image(panel.gameObject(), "Label", {0, 0}, {100, 100});  // no handler of its own
    touch(0, TouchPhase::Began, kCentre);
    touch(0, TouchPhase::Moved, kCentre + glm::vec2(30, 0));
    touch(0, TouchPhase::Stationary, kCentre + glm::vec2(30, 0));  // no move, no drag
    touch(0, TouchPhase::Moved, kCentre + glm::vec2(1000, 0));     // drags go on off the panel
    touch(0, TouchPhase::Ended, kCentre + glm::vec2(1000, 0));
    EXPECT_THAT(handler.calls, ::testing::ElementsAre("down 540", "drag 30", "drag 970"));

    // A graphic in front without a handler takes the press: nothing behind it gets it.
    handler.calls.clear();
    image(hud, "Veil", {0, 0}, {1080, 1920});
    tap(kCentre);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(PointerEventsTest, DraggedBoardElementFollowsAtFixedHeightAndDropsOnTheCell) {
    camera({0, 10, -6}, {0, 0, 0});
    GameObject& board = world.createObject("Board");
    auto& canvas = board.addComponent<Canvas>();
    canvas.renderMode = RenderMode::WorldSpace;
    board.addComponent<GraphicRaycaster>();
    board.getComponent<RectTransform>()->setSizeDelta({600, 600});
    board.transform().setEulerAngles({90, 0, 0});
    board.transform().setLocalScale(glm::vec3(0.01f));
    image(board, "Cell", {-150, 0}, {140, 140});
    image(board, "Target", {150, 0}, {140, 140});
    Image& element = image(board, "Element", {-150, 0}, {100, 100});
    auto& drag = element.gameObject().addComponent<PointerProbe>();
    drag.followAtHeight = true;
    Camera* cam = Camera::main(world);

    const glm::vec2 from{cam->worldToScreenPoint({-1.5f, 0, 0})};
    const glm::vec2 to{cam->worldToScreenPoint({1.5f, 0, 0})};
    touch(0, TouchPhase::Began, from);
    for (int i = 1; i <= 4; ++i) touch(0, TouchPhase::Moved, from + (to - from) * (i / 4.f));
    const glm::vec3 p = element.transform().position();
    EXPECT_FLOAT_EQ(p.y, 0.8689356f);
    EXPECT_GT(p.x, 1);  // it came along with the finger
    // Where the lifted element shows, both it and the cell below are hit, the element first.
    EXPECT_THAT(namesAt(glm::vec2(cam->worldToScreenPoint(p))),
                ::testing::ElementsAre("Element", "Target"));
    touch(0, TouchPhase::Ended, to);
}
