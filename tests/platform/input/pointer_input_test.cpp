// Touch and mouse translation: SDL events in, the engine's per-frame touches and mouse out.
#include "platform/input/pointer_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input.h"

namespace {

using engine::TouchPhase;

// SDL gives finger positions as fractions of the window, 0 to 1, with y growing downward. All
// fingers made here belong to one touch device.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window units, not pixels. SDL marks mouse events it derives from touches with
// SDL_TOUCH_MOUSEID in which; the default 0 stands for a real mouse.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A 100 x 200 window whose screen has twice as many pixels (high DPI).
struct Rig {
    platform::PointerInput pointer;
    engine::Input input;
    // Window size first, then pixels. Both axes scale by 2 and y is flipped: window (25, 50)
    // becomes (50, 400 - 100) = (50, 300).
    Rig() { pointer.setScreen({100, 200}, {200, 400}); }
    // The order matters: events are handled first, then published into the input, and only the
    // snapshot makes them the state that is read. The tests keep the result with plain auto, a
    // copy that the next frame does not change.
    const engine::InputState& frame(std::initializer_list<SDL_Event> events = {}) {
        for (const auto& e : events) pointer.handle(e);
        pointer.publish(input);
        input.snapshot();
        return input.state();
    }
};

TEST(PointerInput, MouseDragIsAlsoAFingerSoItCanBeDropped) {
    Rig r;
    auto s = r.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.touches[0].position, glm::vec2(50, 300));
    // The motion event names no button; it counts as a drag only because the press before it is
    // still remembered.
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 50;
    move.motion.y = 100;
    s = r.frame({move});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    // Window (50, 100) doubles to (100, 200), and 400 - 200 leaves y at 200.
    EXPECT_EQ(s.touches[0].position, glm::vec2(100, 200));
    s = r.frame({mouseButton(SDL_MOUSEBUTTONUP, 50, 100)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    // The end is reported in one frame only; after that the finger is gone from the list.
    EXPECT_TRUE(r.frame().touches.empty());
    // Mouse buttons made up from touches never add a finger of their own.
    s = r.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID)});
    EXPECT_TRUE(s.touches.empty());
}

TEST(PointerInput, FingerDownMoveUpBecomesBeganMovedStationaryEnded) {
    Rig r;
    // x is 0.25 * 200 = 50; y is (1 - 0.75) * 400 = 100.
    auto s = r.frame({finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    // SDL's id 7 is replaced by the lowest free small number.
    EXPECT_EQ(s.touches[0].fingerId, 0);
    // From the lower left, in screen pixels.
    EXPECT_EQ(s.touches[0].position, glm::vec2(50, 100));

    // Two motions in one frame merge into one touch at the last position. The delta runs from (50,
    // 100), where the previous frame left it, not from the point in between.
    s = r.frame({finger(SDL_FINGERMOTION, 7, 0.3f, 0.7f), finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches[0].position, glm::vec2(100, 200));
    EXPECT_EQ(s.touches[0].deltaPosition, glm::vec2(50, 100));  // since the previous frame

    // No event arrives, but a finger that is still down must go on being reported.
    s = r.frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(s.touches[0].deltaPosition, glm::vec2(0, 0));

    s = r.frame({finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);

    EXPECT_TRUE(r.frame().touches.empty());
}

TEST(PointerInput, ATapWithinOneFrameBeginsThenEnds) {
    Rig r;
    // A touch shows one phase per frame, so the lift is held back until the next frame; otherwise
    // the game would miss either the beginning or the end.
    auto s = r.frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Began);
    s = r.frame();
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(r.frame().touches.empty());
}

TEST(PointerInput, SeveralFingersKeepTheirOrderAndSmallIds) {
    Rig r;
    auto s =
        r.frame({finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f), finger(SDL_FINGERDOWN, 42, 0.9f, 0.9f)});
    ASSERT_EQ(s.touches.size(), 2u);
    EXPECT_EQ(s.touches[0].fingerId, 0);
    EXPECT_EQ(s.touches[1].fingerId, 1);
    // The first lifts; a new finger takes the lowest free id and comes after the one still down.
    r.frame({finger(SDL_FINGERUP, 900, 0.1f, 0.1f)});
    s = r.frame({finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 2u);
    // List position and id are independent: the remaining finger moves up to index 0 but keeps its
    // id 1, while the new one reuses id 0 at index 1.
    EXPECT_EQ(s.touches[0].fingerId, 1);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(s.touches[1].fingerId, 0);
    EXPECT_EQ(s.touches[1].phase, TouchPhase::Began);
}

TEST(PointerInput, CancelledFingersReportCancelledAndNoEnd) {
    Rig r;
    r.frame({finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    r.pointer.cancelAll();
    // The late lift of the cancelled finger must change nothing: the frame shows one Cancelled
    // touch and no Ended.
    auto s = r.frame({finger(SDL_FINGERUP, 3, 0.5f, 0.5f)});
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Cancelled);
    EXPECT_TRUE(r.frame().touches.empty());
}

TEST(PointerInput, FirstFingerAsPrimaryMouseButtonFollowsTheSetting) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Rig r;
        r.pointer.setTouchAsMouse(on);
        auto s = r.frame(
            {finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f), finger(SDL_FINGERDOWN, 2, 0.75f, 0.75f)});
        EXPECT_EQ(s.mouseHeld, on);
        if (on) {
            // The position is that of the finger at (0.25, 0.25): 0.25 * 200 and 0.75 * 400.
            EXPECT_EQ(s.mousePosition, glm::vec2(50, 300));  // the first finger
        }
        s = r.frame();
        EXPECT_EQ(s.mouseHeld, on);  // held every frame the finger stays down
        // Lifting the first finger does not release the button as long as another is down.
        s = r.frame({finger(SDL_FINGERUP, 1, 0.25f, 0.25f)});
        // The second finger becomes the first on the screen.
        EXPECT_EQ(s.mouseHeld, on);
        s = r.frame({finger(SDL_FINGERUP, 2, 0.75f, 0.75f)});
        EXPECT_FALSE(s.mouseHeld);
        // With the setting off the button was never held, so lifting the last finger reports no
        // release either.
        EXPECT_EQ(s.mouseReleased, on);
    }
}

TEST(PointerInput, MouseEventsMadeUpFromTouchesAreNotCountedTwice) {
    Rig r;
    r.pointer.setTouchAsMouse(false);
    // The pair stands for a single contact that SDL reports twice. The made-up click must neither
    // press the button nor add a second touch.
    auto s = r.frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
                      mouseButton(SDL_MOUSEBUTTONDOWN, 50, 100, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(s.mouseHeld);
    EXPECT_EQ(s.touches.size(), 1u);
}

TEST(PointerInput, PrimaryMouseButtonIsHeldUntilReleasedAndAQuickClickShowsOnce) {
    Rig r;
    auto s = r.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 25, 50)});
    EXPECT_TRUE(s.mouseHeld);
    EXPECT_TRUE(s.mousePressed);
    EXPECT_EQ(s.mousePosition, glm::vec2(50, 300));
    EXPECT_TRUE(r.frame().mouseHeld);
    s = r.frame({mouseButton(SDL_MOUSEBUTTONUP, 25, 50)});
    EXPECT_FALSE(s.mouseHeld);
    EXPECT_TRUE(s.mouseReleased);
    ASSERT_EQ(s.touches.size(), 1u);  // the mouse's own finger ends with it
    EXPECT_EQ(s.touches[0].phase, TouchPhase::Ended);

    // Press and release fall into one frame, yet the button shows as held for that frame, so code
    // that looks once per frame still sees the click.
    s = r.frame({mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), mouseButton(SDL_MOUSEBUTTONUP, 10, 10)});
    EXPECT_TRUE(s.mouseHeld);
    EXPECT_FALSE(r.frame().mouseHeld);
}

}  // namespace
