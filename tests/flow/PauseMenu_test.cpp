// The pause panel on a running world: what pausing holds and what resuming gives back.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "flow/PauseMenu.h"
#include "input/MobileControls.h"

using Tovik::Common::MobileControls;
using Tovik::Common::PauseMenu;

namespace {

struct PauseWorld {
    engine::World w{quietWorld()};
    engine::GameObject& panel = w.createObject("Panel");
    MobileControls& controls = w.createObject("Input").addComponent<MobileControls>();
    PauseMenu& menu = w.createObject("HUD").addComponent<PauseMenu>();
    PauseWorld() {
        panel.setActive(false);
        menu.panel = &panel;
        menu.controls = &controls;
        controls.StartGame(true);
        w.frame(1.f / 60);
    }
};

}  // namespace

TEST(PauseMenu, PausingHoldsTheClockAndTheTouchesAndResumingGivesBackWhatWasThere) {
    PauseWorld p;
    p.w.time().timeScale = 0.5f;  // a level already slowed
    p.menu.OnApplicationFocus(false);
    EXPECT_EQ(p.w.time().timeScale, 0);
    EXPECT_FALSE(p.controls._gameStarted);
    EXPECT_TRUE(p.panel.activeSelf());
    p.menu.Pause();  // a second pause (Escape after focus loss) must not forget the first state
    p.menu.OnApplicationFocus(true);
    EXPECT_TRUE(p.panel.activeSelf());  // the player resumes, not the window
    p.menu.Resume();
    EXPECT_EQ(p.w.time().timeScale, 0.5f);
    EXPECT_TRUE(p.controls._gameStarted);
    EXPECT_FALSE(p.panel.activeSelf());
}

TEST(PauseMenu, TheBackKeyTogglesAndALevelUnloadedWhilePausedLeavesTheClockRunning) {
    PauseWorld p;
    p.w.input().pressBack();
    p.w.frame(1.f / 60);
    EXPECT_EQ(p.w.time().timeScale, 0);
    p.w.input().pressBack();
    p.w.frame(1.f / 60);
    EXPECT_EQ(p.w.time().timeScale, 1);
    p.w.input().pressBack();
    p.w.frame(1.f / 60);
    p.w.destroy(p.menu.gameObject());
    p.w.frame(1.f / 60);
    EXPECT_EQ(p.w.time().timeScale, 1);
}

TEST(PauseMenu, QuitAsksTheApplicationToEnd) {
    PauseWorld p;
    EXPECT_FALSE(p.w.quitRequested());
    p.menu.Quit();
    EXPECT_TRUE(p.w.quitRequested());
}
