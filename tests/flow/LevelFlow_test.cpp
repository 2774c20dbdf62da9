// The level flow driven through frames: start-up from the starting scene, the HUD, fades,
// progression events, winning and going on, restarting, losing, and the reward panels.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <stdexcept>

#include "core/EnemySpawnerChannels.h"
#include "core/WallChannels.h"
#include "flow/SaveLoadSystem.h"
#include "flow/StartGame.h"
#include "flow/flow_fixture.h"
#include "test_support/log_check.h"

namespace {

using engine::LogLevel;
using Tovik::Common::SaveLoadSystem;

// Runs the game flow from outside: except for one test that loads a level directly, each test
// calls StartGame and then reads the state through Level(), Hud() and Game(). Game time moves only
// when a test steps frames, so a delay is checked by stopping just before and just after its
// deadline. Events that went to analytics are read back with Sent. Tests of saved state call
// MakeWorld a second time, which builds a new world over the same data folder, so whatever differs
// from the scene's own values must have come from the save.
TEST_F(FlowTest, FreshStartLoadsTheFirstLevelAndShowsTheState) {
    StartGame();
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_TRUE(world->log().contains(
        LogLevel::Warning, "Save file not found in" + dir.path().string() + "/manager.tovik"));
    EXPECT_EQ(Hud().currentLevelText->text, "Level 1");
    EXPECT_EQ(Label(0), "100");
    EXPECT_EQ(Label(1), "3");
    EXPECT_EQ(Game().progressStartLevel, 1);
    EXPECT_EQ(Game().progressEndLevel, 1);
    EXPECT_EQ(Game().levelManager.get(), &Level());
    // The size follows the fixture's numberOfResources of 5, not the one CoinsManager in the
    // level. That one sits at index 0, equal to its resourceId.
    EXPECT_EQ(Level().coinsManagers.size(), 5u);
    EXPECT_EQ(Level().coinsManagers[0].get(), &Find<Tovik::Common::CoinsManager>("CoinsManager"));
    ASSERT_FALSE(Sent("init").empty());  // the level controller initialises analytics on wake-up
    EXPECT_TRUE(Sent("start").empty());
}

TEST_F(FlowTest, FadeInIsOpaqueAtOnceThenClearsOverTheStartFadeTime) {
    StartGame();
    engine::Image& fade = *Hud().fade;
    EXPECT_EQ(Level().image.get(), &fade);
    RunFor(0.02);
    EXPECT_GT(fade.color.a, 0.5f);  // opaque within 0.01 s, clearing started
    // The level has now run about 0.27 s after StartGame, roughly halfway through the 0.5 s
    // startFadeTime, so the alpha must lie strictly between the ends.
    RunFor(0.25);
    EXPECT_GT(fade.color.a, 0.0f);
    EXPECT_LT(fade.color.a, 1.0f);
    // The total of 0.57 s is past the whole fade, so the alpha can be compared with exactly zero.
    RunFor(0.3);
    EXPECT_EQ(fade.color.a, 0.0f);
}

TEST_F(FlowTest, ProgressionStartIsSentAfterTheLateStartDelay) {
    StartGame();
    // Read after the level's first frame. The tolerance of 0.02 s below allows for two frames of
    // 0.01 s.
    const double loaded = world->time().time;
    RunFor(0.95);
    EXPECT_TRUE(Sent("start").empty());
    RunFor(0.1);
    const auto starts = Sent("start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].level, "Level1");
    EXPECT_NEAR(starts[0].time - loaded, 1.0, 0.02);
}

TEST_F(FlowTest, PausingFreezesTheLevelsWaits) {
    StartGame();
    Tovik::Common::StartGame::PauseGame();
    // 300 frames of 0.01 s are three times the one-second delay, so a wait that ignored the pause
    // would have sent its event here.
    for (int i = 0; i < 300; ++i) world->frame(kDt);
    EXPECT_TRUE(Sent("start").empty());
    Tovik::Common::StartGame::UnPauseGame();
    // Covers the full delay, so the check holds whether or not some of the wait had passed before
    // the pause.
    RunFor(1.05);
    EXPECT_EQ(Sent("start").size(), 1u);
}

TEST_F(FlowTest, StartLevelRaisesTheStartEventAndSwitchesMenus) {
    StartGame();
    int started = 0;
    Level().startEvent.add(Level(), [&] { ++started; });
    Level().StartLevel();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(Hud().gameStartMenu->activeSelf());
    EXPECT_TRUE(Hud().inGameMenu->activeSelf());
}

TEST_F(FlowTest, StickyNotesScreenAndItsProgressionEvents) {
    StartGame();
    Level().StickyNotes();
    EXPECT_TRUE(Hud().stickerMenu->activeSelf());
    EXPECT_FALSE(Hud().gameStartMenu->activeSelf());
    EXPECT_FALSE(Hud().inGameMenu->activeSelf());
    EXPECT_FALSE(Hud().winUi->activeSelf());
    Level().StartLevelAfterSticky();
    EXPECT_TRUE(Hud().gameStartMenu->activeSelf());
    EXPECT_TRUE(Hud().stickerMenu->activeSelf());  // left as it is
    Level().StickNotesProgressionStart();
    Level().StickNotesProgressionEnd();
    // No frame has run since StartGame, so the level's own delayed start event cannot be in this
    // count.
    ASSERT_EQ(Sent("start").size(), 1u);
    EXPECT_EQ(Sent("start")[0].level2, "StickyNotes");
    ASSERT_EQ(Sent("complete").size(), 1u);
    EXPECT_EQ(Sent("complete")[0].level, "Level1");
    EXPECT_EQ(Sent("complete")[0].level2, "StickyNotes");
}

TEST_F(FlowTest, GoingOnPaysTheRewardBeforeTheSaveAndLoadsTheNextLevel) {
    StartGame();
    RunFor(0.6);  // past the fade-in
    int gotoRaised = 0;
    Level().gotoNextScene.add(Level(), [&] { ++gotoRaised; });
    Level().GotoNextScene();
    EXPECT_FALSE(Hud().winUi->activeSelf());
    EXPECT_EQ(gotoRaised, 1);
    EXPECT_EQ(Game().GetResource(0), 100);  // the reward waits one frame
    // One frame settles the reward, the counter and the save: the balance goes from 100 to 150 and
    // the play counter from 1 to 2.
    world->frame(kDt);
    EXPECT_EQ(Game().GetResource(0), 150);
    EXPECT_EQ(Label(0), "150");
    EXPECT_EQ(Game().playCounter, 2);
    EXPECT_EQ(Game().currentLevel, "Level2");
    ASSERT_EQ(Sent("complete").size(), 1u);
    EXPECT_EQ(Sent("complete")[0].level, "Level1");
    // Reading 150 from the file proves the order: a save written before the reward was paid would
    // hold 100.
    auto saved = SaveLoadSystem::LoadPlayer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->resource, 150);
    EXPECT_EQ(saved->playCounter, 2);
    EXPECT_EQ(saved->level, "Level2");

    // Now 0.51 s after GotoNextScene: the 0.3 s fade-out has finished but the scene has not
    // changed yet.
    RunFor(0.5);
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_EQ(Hud().fade->color.a, 1.0f);  // faded out over endFadeTime
    // Brings the total to 1.06 s, by which time the next level must be loaded.
    RunFor(0.55);
    EXPECT_EQ(world->sceneName(), "Level2");
    // Gives Level2 a frame of its own even if it was loaded at the very end of the previous one,
    // so that its HUD has been filled in.
    world->frame(kDt);
    EXPECT_EQ(Hud().currentLevelText->text, "Level 2");
    EXPECT_EQ(Label(0), "150");
}

TEST_F(FlowTest, ANextLevelThatIsNoSceneKeepsTheLevelAndItsSave) {
    ExpectErrors expected("leads to \"Nowhere\", which is no scene");
    // Has to be set before StartGame, because BuildLevel copies the option into the LevelManager
    // when the scene is built.
    level1.next = "Nowhere";
    MakeWorld();
    StartGame();
    RunFor(0.6);
    // A successful GotoNextScene hides this panel. Showing it first lets the test see that a
    // refused one leaves the player on the win screen.
    Hud().winUi->setActive(true);
    Level().GotoNextScene();
    // Longer than a normal change of level takes, so a load that was merely late would be noticed.
    RunFor(1.5);
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_TRUE(Hud().winUi->activeSelf());
    EXPECT_EQ(Game().GetResource(0), 100);  // no reward for a way on that does not exist
    EXPECT_EQ(Game().currentLevel, "Level1");
    auto saved = SaveLoadSystem::LoadPlayer();
    // Both outcomes are allowed: no save at all, or one that still names the current level.
    EXPECT_TRUE(!saved.has_value() || saved->level == "Level1");
    EXPECT_EQ(Hud().fade->color.a, 0.0f);
    // Counts the error lines over the whole run, so the problem must be reported once and not
    // again on later frames.
    int errors = 0;
    for (const auto& line : world->log().lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(FlowTest, TheNextRunStartsWhereTheSaveLeftOff) {
    StartGame();
    Level().GotoNextScene();
    RunFor(1.1);
    // The amounts equal those of the first run, so a label of 150 can only come from the save
    // file.
    MakeWorld({100, 3});
    StartGame();
    EXPECT_EQ(world->sceneName(), "Level2");
    EXPECT_EQ(Hud().currentLevelText->text, "Level 2");
    EXPECT_EQ(Label(0), "150");
    EXPECT_EQ(Label(1), "3");  // counters other than 0 start from the scene
    EXPECT_FALSE(world->log().contains(LogLevel::Warning, "Save file not found"));
}

TEST_F(FlowTest, ASavedBalanceOfZeroOverridesTheScenesStart) {
    StartGame();
    // Zero is a real balance. If it were taken for a missing value, the new run would show the
    // scene's 100.
    Level().SetResource(0, 0);
    EXPECT_EQ(Label(0), "0");
    // No frame runs before the world is replaced, so the save has to be written within this call
    // and not when the scene reloads.
    Level().RestartScene();
    MakeWorld({100, 3});
    StartGame();
    EXPECT_EQ(Game().GetResource(0), 0);
    EXPECT_EQ(Label(0), "0");
}

TEST_F(FlowTest, RestartKeepsThePlayCounterAndPaysNoReward) {
    StartGame();
    Level().UpdateResource(0, 12.5f);
    EXPECT_EQ(Label(0), "112.5");
    RunFor(0.1);             // the fade-in is running
    Level().RestartLevel();  // fail event, then restartEvent -> RestartScene
    ASSERT_EQ(Sent("fail").size(), 1u);
    EXPECT_EQ(Sent("fail")[0].level, "Level1");
    // Read before any frame has run: RestartLevel must have saved by the time it returns. 112.5 is
    // exact in binary, so comparing for equality is sound.
    auto saved = SaveLoadSystem::LoadPlayer();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->resource, 112.5f);
    EXPECT_EQ(saved->playCounter, 1);
    EXPECT_EQ(saved->level, "Level1");
    world->frame(kDt);  // reloaded at the end of the frame
    // The reloaded level gets its first frame here, which fills in the labels checked below.
    world->frame(kDt);
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_EQ(Game().playCounter, 1);
    EXPECT_EQ(Game().GetResource(0), 112.5f);
    EXPECT_EQ(Hud().currentLevelText->text, "Level 1");
    EXPECT_EQ(Label(0), "112.5");
}

TEST_F(FlowTest, TheWinScreenShowsTwoTenthsAfterTheFinishChannel) {
    StartGame();
    Level().StartLevel();
    FinishLevel* finish = nullptr;
    // FinishLevel's object carries no tag, so it is found by going through all objects. The level
    // has just one.
    for (const auto& o : world->objects())
        if (auto* f = o->getComponent<FinishLevel>()) finish = f;
    ASSERT_NE(finish, nullptr);
    // Sums the plays of both particle systems, so one play of each gives 2.
    auto played = [&] {
        int n = 0;
        for (const auto& p : finish->finishParticles) n += p->playCount();
        return n;
    };
    EnemySpawnerChannels::finishLevelEvent.raise();
    EXPECT_FALSE(finish->startUI->activeSelf());  // at once
    RunFor(0.09);
    EXPECT_EQ(played(), 0);
    RunFor(0.02);
    EXPECT_EQ(played(), 2);  // every finish particle system, at 0.1 s
    // Total time is 0.18 s here and 0.21 s after the next run, one stop on each side of the 0.2 s
    // at which the win panel opens.
    RunFor(0.07);
    EXPECT_FALSE(finish->FinishUI->activeSelf());
    RunFor(0.03);
    EXPECT_TRUE(finish->FinishUI->activeSelf());  // at 0.2 s
}

// A level ends once, whichever channel comes first: the last walker can break the last wall as
// it dies, and a shot in flight can kill the last walker after the loss.
TEST_F(FlowTest, ALevelShowsOneOutcomeWhenItIsWonAndLostTogether) {
    struct Case {
        const char* name;
        bool failFirst;
        double between;  // seconds from the first channel to the second
        bool won;
    };
    // What matters is whether the win panel, due 0.2 s after its channel, is already up. With 0.0
    // s between the channels the loss replaces the waiting win; with 0.3 s the win is on screen
    // and stands. A loss that comes first is final.
    const Case cases[] = {
        {"the last walker breaks the last wall", false, 0.0, false},
        {"a late shot kills the last walker after the loss", true, 0.05, false},
        {"a wall falls after the win screen is up", false, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case resets the panels and the outcome left by the previous one.
        MakeWorld();
        StartGame();
        Level().StartLevel();
        auto raise = [](bool fail) {
            if (fail)
                WallChannels::levelFailEvent.raise();
            else
                EnemySpawnerChannels::finishLevelEvent.raise();
        };
        raise(c.failFirst);
        RunFor(c.between);
        // Raises the channel that was not raised first, so each case sees both.
        raise(!c.failFirst);
        // Outlasts the 0.2 s win delay, so a win that should have been dropped would show by now.
        RunFor(0.5);
        EXPECT_EQ(Hud().winUi->activeSelf(), c.won);
        EXPECT_EQ(Hud().gameOverMenu->activeSelf(), !c.won);
        // In the first case the win channel has already hidden this menu, so the loss must also
        // bring it back.
        EXPECT_EQ(Hud().inGameMenu->activeSelf(), !c.won);
    }
}

TEST_F(FlowTest, ALossHidesTheStartMenuAndShowsGameOver) {
    StartGame();
    // Raised without StartLevel, so the start menu is still open and the loss itself has to close
    // it.
    WallChannels::levelFailEvent.raise();
    EXPECT_FALSE(Hud().gameStartMenu->activeSelf());
    EXPECT_TRUE(Hud().gameOverMenu->activeSelf());
    // A later scene's raise does not reach the destroyed HUD.
    world->loadScene("Level2");
    world->frame(kDt);
    world->frame(kDt);
    // Level1's listeners must have gone with their scene; left behind, they would add to this
    // count.
    EXPECT_EQ(WallChannels::levelFailEvent.listenerCount(), 2u);  // the new HUD and win sequence
    WallChannels::levelFailEvent.raise();
    EXPECT_TRUE(Hud().gameOverMenu->activeSelf());
}

TEST_F(FlowTest, HudLabelsFollowTheCountersAndIgnoreBadIds) {
    ExpectErrors expected0("no resource counter");
    ExpectErrors expected1("UIManager: no label");
    level1.labels = 1;  // three counters, one label: only counter 0 shows
    MakeWorld({7, 8, 9});
    StartGame();
    EXPECT_EQ(Label(0), "7");
    Level().UpdateResource(0, 0.5f);
    EXPECT_EQ(Label(0), "7.5");
    Level().UpdateResource(2, 1);  // counter without a label: counted, label error only
    // The counter moves from 9 to 10 although there is no label to show it.
    EXPECT_EQ(Game().GetResource(2), 10);
    // Despite its name this is the number of all log lines. The two bad ids below must make it
    // grow.
    const auto errors = world->log().lines().size();
    Level().SetResource(9, 4);  // no such counter: nothing changes
    Level().UpdateResource(-1, 4);
    EXPECT_GT(world->log().lines().size(), errors);
    EXPECT_EQ(Game().resources.size(), 3u);
    EXPECT_EQ(Label(0), "7.5");
}

// The count picks the panel and the id, starting at 1, picks the slot in it: count 2 with id 2
// writes index 1 of rewardImage2 and rewardName2. A count of 1 ignores the id.
TEST_F(FlowTest, RewardSlots) {
    ExpectErrors expected("has no slot");
    StartGame();
    // Pointers to members let each row name the vectors that its count should write to, and slot
    // is the index expected there.
    struct Case {
        int count, id;
        std::vector<engine::Handle<engine::Image>> Tovik::Common::UIManager::*images;
        std::vector<engine::Handle<engine::Text>> Tovik::Common::UIManager::*names;
        std::size_t slot;
    };
    using UI = Tovik::Common::UIManager;
    const Case cases[] = {
        {1, 3, &UI::rewardImage1, &UI::rewardName1, 0},  // one reward: slot 0 whatever the id
        {2, 2, &UI::rewardImage2, &UI::rewardName2, 1},
        {3, 1, &UI::rewardImage3, &UI::rewardName3, 0},
        {4, 4, &UI::rewardImage4, &UI::rewardName4, 3},
    };
    const engine::Color gold{1, 0.8f, 0, 1};
    for (const Case& c : cases) {
        // The name differs for each count, as in Gun1 and Gun2, so a write to the wrong panel
        // cannot pass for the right one.
        const std::string name = "Gun" + std::to_string(c.count);
        Level().SetRewards(c.count, c.id, name, "gun.png", gold);
        EXPECT_EQ((Hud().*c.images)[c.slot]->sprite, "gun.png") << c.count;
        EXPECT_EQ((Hud().*c.names)[c.slot]->text, name);
        EXPECT_EQ((Hud().*c.names)[c.slot]->color, gold);
    }
    // Outside the panels: nothing changes.
    Level().SetRewards(5, 1, "X", "x.png", gold);
    // Counts 5 and 0 match no panel. In the two calls below, id 3 is beyond the two slots of panel
    // 2, and id 0 is before the first slot.
    Level().SetRewards(0, 1, "X", "x.png", gold);
    Level().SetRewards(2, 3, "X", "x.png", gold);
    Level().SetRewards(3, 0, "X", "x.png", gold);
    using Names = std::vector<engine::Handle<engine::Text>> UI::*;
    for (Names names : {&UI::rewardName1, &UI::rewardName2, &UI::rewardName3, &UI::rewardName4})
        for (auto& label : Hud().*names) EXPECT_NE(label->text, "X");
    EXPECT_TRUE(world->log().contains(LogLevel::Error, "reward panel 2 has no slot 3"));
}

TEST_F(FlowTest, OperationsWithSeveralArgumentsAreBindable) {
    StartGame();
    using engine::Value;
    const auto& type = engine::TypeRegistry::instance().of<Tovik::Common::LevelManager>();
    // Calls an operation by its registered name with a list of Values, without using the C++
    // signature. A failed ASSERT_NE leaves only this lambda, so the calls after it still run.
    auto call = [&](const char* op, std::vector<Value> args) {
        const engine::OpInfo* info = type.findOp(op);
        ASSERT_NE(info, nullptr) << op;
        info->call(Level(), args);
    };
    call("SetResource", {Value(0), Value(40.f)});
    call("UpdateResource", {Value(0), Value(2.5f)});
    EXPECT_EQ(Label(0), "42.5");
    const engine::Color gold{1, 0.8f, 0, 1};
    call("SetRewards", {Value(2), Value(2), Value(std::string("Gun")),
                        Value(std::string("gun.png")), Value(gold)});
    EXPECT_EQ(Hud().rewardName2[1]->text, "Gun");
    EXPECT_EQ(Hud().rewardName2[1]->color, gold);
    // Two parameters are listed in brackets, while a single one, as in the next check, is given as
    // a bare type name.
    EXPECT_EQ(type.findOp("Fade")->signature(), "(float, float)");
    EXPECT_EQ(type.findOp("AddCoinsManager")->signature(), "component");
}

TEST_F(FlowTest, ASavedLevelThatNoLongerExistsStartsTheFirstLevel) {
    ExpectErrors expected("no level scene \"Removed\"");
    StartGame();
    Game().SetLevel("Removed");
    Game().SaveGame();
    MakeWorld();
    StartGame();
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_TRUE(world->log().contains(LogLevel::Error, "Removed"));
}

TEST_F(FlowTest, ASavedSceneThatIsNoLevelStartsTheFirstLevel) {
    StartGame();
    Game().SetLevel("Start");  // the starting scene: loading it would make a second game state
    Game().SaveGame();
    MakeWorld();
    StartGame();
    EXPECT_EQ(world->sceneName(), "Level1");
    EXPECT_TRUE(world->log().contains(LogLevel::Warning, "\"Start\" is not a level scene"));
    int states = 0;
    for (const auto& object : world->objects())
        states += object->getComponent<Tovik::Common::GameManager>() != nullptr;
    EXPECT_EQ(states, 1);
}

TEST_F(FlowTest, ABrokenFirstLevelIsNamedOnceAndNotLoaded) {
    ExpectErrors expected("the first level \"Level1\" is not a level scene");
    // Takes the place of the fixture's builder for Level1, so that building the first level
    // throws.
    world->registerScene("Level1", [](engine::World&) { throw std::runtime_error("torn"); });
    StartGame();
    EXPECT_EQ(world->sceneName(), "Start");
    // For each StartingScreen line, the search starts again one character after the first match;
    // finding the name a second time means the message repeats it.
    for (const auto& line : world->log().linesSince(0)) {
        if (line.text.find("StartingScreen") == std::string::npos) continue;
        const auto first = line.text.find("Level1");
        ASSERT_NE(first, std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Level1", first + 1), std::string::npos) << line.text;
    }
}

TEST_F(FlowTest, SavedValuesNoPlayCanReachAreBroughtIntoRange) {
    StartGame();
    Level().SetResource(0, -1e30f);
    // The fields are written directly, so the bad values reach the save as they are and have to be
    // corrected when the next run loads it.
    Game().playCounter = -4;
    Game().progressEndLevel = -2;
    Game().prices->Add(-50.0f);
    Game().SaveGame();
    MakeWorld();
    StartGame();
    EXPECT_EQ(Game().GetResource(0), 0.0f);
    EXPECT_EQ(Game().playCounter, 1);
    EXPECT_EQ(Game().progressEndLevel, 0);
    EXPECT_EQ((*Game().prices)[0], 0.0f);
    // Each corrected value must be reported under its own name, not only put right.
    for (const char* what : {"coins", "level number", "progression counter", "price 0"})
        EXPECT_TRUE(world->log().contains(LogLevel::Warning, what)) << what;
}

TEST_F(FlowTest, CoinsStopAtTheLargestBalanceAndTheSaveStillLoads) {
    StartGame();
    Level().SetResource(0, 3e38f);
    // The sum would be 6e38, above the largest float of about 3.4e38, so the balance stays at
    // FLT_MAX.
    Level().UpdateResource(0, 3e38f);  // would be infinity, which no save file can hold
    EXPECT_EQ(Game().GetResource(0), FLT_MAX);
    Level().RestartScene();
    MakeWorld();
    StartGame();
    // An exact comparison: the save must keep enough digits to give back the same float.
    EXPECT_EQ(Game().GetResource(0), FLT_MAX);
}

TEST_F(FlowTest, ThePlayCounterStopsAtItsLargestValue) {
    StartGame();
    // Adding one here would overflow a signed int, which is undefined in C++, so the counter has
    // to stop before it.
    Game().playCounter = INT_MAX;
    Level().GotoNextScene();
    RunFor(1.1);
    EXPECT_EQ(Game().playCounter, INT_MAX);
    MakeWorld();
    StartGame();
    EXPECT_EQ(Hud().currentLevelText->text, "Level 2147483647");
}

TEST_F(FlowTest, ALevelStartedWithoutTheStartingSceneMakesAGameStateWithACoinCounter) {
    // The fixture's HUD has a second label, for a counter the bare game state lacks.
    ExpectErrors expected("label 1 has no resource counter to show");
    // Skips the starting scene, which is where the fixture creates its GameManager, so the level
    // has to come up without one.
    ASSERT_TRUE(world->loadSceneNow("Level1"));
    RunFor(0.1);
    EXPECT_EQ(Game().gameObject().name(), "GameManager");
    // Surviving loads is what carries the balance on when the level changes.
    EXPECT_TRUE(Game().gameObject().survivesLoads());
    EXPECT_EQ(Game().levelManager.get(), &Level());
    EXPECT_EQ(Hud().currentLevelText->text, "Level 1");
    // It has the coin counter, so the coins are credited, shown and saved rather than lost.
    EXPECT_EQ(Label(0), "0");
    Find<Tovik::Common::CoinsManager>("CoinsManager").AddCoins(5);
    // No frame has run since AddCoins, so the balance rises within the call and does not wait for
    // the coins' flight.
    EXPECT_EQ(Game().GetResource(0), 5);
    Level().GotoNextScene();
    RunFor(1.1);
    EXPECT_EQ(world->sceneName(), "Level2");
}

TEST_F(FlowTest, TrackingAnswersInitialiseAnalyticsAgain) {
    StartGame();
    // Start-up has already sent an init event, so the four answers are counted from here, one for
    // each.
    const auto before = Sent("init").size();
    Level().TrackingNotDetermined();
    Level().TrackingRestricted();
    Level().TrackingDenied();
    Level().TrackingAuthorized();
    EXPECT_EQ(Sent("init").size(), before + 4);
}

}  // namespace
