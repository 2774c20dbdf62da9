// Starting and level scenes for the game-flow tests, built in code, and an analytics client that
// records what it was sent and when.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/AnalyticsService.h"
#include "engine/probe.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "flow/FinishLevel.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/Resource.h"
#include "flow/StartingScreen.h"
#include "flow/UIManager.h"
#include "rewards/CoinsManager.h"
#include "test_support/temp_dir.h"

// Builds the whole game in memory, so that tests need no scene files. MakeWorld registers a
// starting scene, two levels and a coin template on a new world and installs a recording analytics
// client; the scenes are built only when loaded. StartGame then loads the starting scene and steps
// into the first level, and RunFor moves time on. The client appends a SentEvent to the test's
// list for each call it receives, stamped with the world's game time. The data folder outlives
// each world, which is how a test restarts the game on an existing save.
struct SentEvent {
    std::string what;  // "init", "start", "complete", "fail"
    std::string level;
    std::string level2;
    double time;  // game time when sent
};

// Holds references to the list and the world and owns neither, so both must outlive it. The
// world's AnalyticsService owns the client, and FlowTest destroys the world before the list.
class RecordingAnalytics : public AnalyticsClient {
  public:
    RecordingAnalytics(std::vector<SentEvent>& out, engine::World& world)
        : out_(out), world_(world) {}
    void Initialize() override { out_.push_back({"init", "", "", world_.time().time}); }
    // Leaves level2 empty, which sets these events apart from those sent with a second level name.
    void NewProgressionEvent(ProgressionStatus s, const std::string& level) override {
        out_.push_back({ProgressionStatusName(s), level, "", world_.time().time});
    }
    void NewProgressionEvent(ProgressionStatus s, const std::string& level,
                             const std::string& level2) override {
        out_.push_back({ProgressionStatusName(s), level, level2, world_.time().time});
    }

  private:
    std::vector<SentEvent>& out_;
    engine::World& world_;
};

// Sets a field the way a scene file would (private scene data included). `objects` resolves
// {"ref": name} to objects for reference fields.
class FieldSetter : public engine::LoadContext {
  public:
    // Must hold every name a reference uses before set is called: resolveObject looks it up with
    // at(), which throws std::out_of_range for an unknown one.
    std::map<std::string, engine::GameObject*> objects;
    engine::GameObject* resolveObject(const engine::Json& ref, const std::string&) override {
        return objects.at(ref.at("ref").get<std::string>());
    }
    // Component references, like the asset references below, resolve to null; only object
    // references are supported here.
    engine::Component* resolveComponent(const engine::Json&, const engine::TypeInfo&,
                                        const std::string&) override {
        return nullptr;
    }
    engine::Asset* resolveAsset(const engine::Json&, const engine::TypeInfo&,
                                const std::string&) override {
        return nullptr;
    }
    // The field must be one the component's type declares, since the lookup result is used
    // directly. Passing this object as the context sends object references to resolveObject.
    void set(engine::Component& c, const std::string& field, const engine::Json& value) {
        c.typeInfo().findField(field)->fromJson(c, value, *this, field);
    }
};

// The scene builders read these through a pointer at load time, so a change made before the load
// takes effect. The name is the exception: MakeWorld uses it to register the scene, so a new name
// needs a new MakeWorld.
struct LevelOptions {
    std::string name = "Level1";
    std::string next = "Level2";
    float startFadeTime = 0.5f;
    float endFadeTime = 0.3f;
    // Independent of the number of labels and of the counters given to MakeWorld, so a test can
    // make them disagree.
    int numberOfResources = 5;
    int labels = 2;  // resource labels on the HUD
    int maxCoins = 2;
    int coinResourceId = 0;
    float flight = 0.5f;               // one coin's flight
    bool restartLeadsToReload = true;  // restartEvent -> RestartScene, as the scene would bind it
};

// A level: HUD (tag UICamera) with every screen object, level controller (tag LevelManager), coin
// counter (tag CoinsManager) and the win sequence with two particle systems.
inline void BuildLevel(engine::World& w, const LevelOptions& o) {
    using namespace Tovik::Common;
    engine::GameObject& hud = w.createObject("HUD");
    hud.setTag("UICamera");
    auto& ui = hud.addComponent<UIManager>();
    // Makes a child of the HUD and sets its active state before the caller adds any component to
    // it.
    auto child = [&](const char* name, bool active = true) -> engine::GameObject& {
        engine::GameObject& g = w.createObject(name, &hud.transform());
        g.setActive(active);
        return g;
    };
    ui.currentLevelText = &child("LevelText").addComponent<engine::Text>();
    // The position in this list is the counter's id, so label 0 shows counter 0.
    for (int i = 0; i < o.labels; ++i)
        ui.resourcesText.emplace_back(
            &child(("Resource" + std::to_string(i)).c_str()).addComponent<engine::Text>());
    auto& fade = child("Fade").addComponent<engine::Image>();
    // Starts clear, so any opacity a test sees was put there by the level's own fade.
    fade.color.a = 0;
    ui.fade = &fade;
    ui.gameStartMenu = &child("StartMenu");
    ui.inGameMenu = &child("InGame", false);
    ui.stickerMenu = &child("Sticker", false);
    ui.winUi = &child("Win", false);
    ui.gameOverMenu = &child("GameOver", false);
    // Panel n gets n slots, which makes ten images and ten names over the four panels.
    for (int panel = 1; panel <= 4; ++panel) {
        engine::GameObject& p = child(("Reward" + std::to_string(panel)).c_str());
        for (int slot = 0; slot < panel; ++slot) {
            auto& image = w.createObject("Image", &p.transform()).addComponent<engine::Image>();
            auto& name = w.createObject("Name", &p.transform()).addComponent<engine::Text>();
            // Both this and the names below bind a reference to the chosen vector, so emplace_back
            // fills the UIManager's own list and not a copy.
            auto& images = panel == 1   ? ui.rewardImage1
                           : panel == 2 ? ui.rewardImage2
                           : panel == 3 ? ui.rewardImage3
                                        : ui.rewardImage4;
            auto& names = panel == 1   ? ui.rewardName1
                          : panel == 2 ? ui.rewardName2
                          : panel == 3 ? ui.rewardName3
                                       : ui.rewardName4;
            images.emplace_back(&image);
            names.emplace_back(&name);
        }
    }

    engine::GameObject& controller = w.createObject("LevelController");
    controller.setTag("LevelManager");
    auto& level = controller.addComponent<LevelManager>();
    level.currentLevel = o.name;
    level.nextLevel = o.next;
    level.startFadeTime = o.startFadeTime;
    level.endFadeTime = o.endFadeTime;
    level.numberOfResources = o.numberOfResources;
    if (o.restartLeadsToReload) {
        // The listener keeps a handle and tests it before use, so it does nothing once the level
        // has gone.
        engine::Handle<LevelManager> self = &level;
        level.restartEvent.add(level, [self] {
            if (self) self->RestartScene();
        });
    }

    engine::GameObject& counter = w.createObject("CoinCounter");
    counter.setTag("CoinsManager");
    engine::GameObject& start = w.createObject("CoinStart");
    start.transform().setPosition({0, -5, 0});
    engine::GameObject& target = w.createObject("CoinTarget", &hud.transform());
    target.transform().setPosition({3, 8, 0});
    auto& coins = counter.addComponent<CoinsManager>();
    coins.resourceId = o.coinResourceId;
    coins.startPoint = &start;
    coins.target = &target;
    // The template must be registered before a level is built, which MakeWorld sees to.
    engine::GameObject* coin = w.findTemplate("Coin");
    FieldSetter setter;
    setter.objects["Coin"] = coin;
    setter.set(coins, "animatedCoinTemplate", {{"ref", "Coin"}});
    setter.set(coins, "maxCoins", o.maxCoins);
    setter.set(coins, "minAnimDuration", o.flight);
    setter.set(coins, "spread", 1.0);
    setter.set(coins, "easeType", "Linear");

    engine::GameObject& finish = w.createObject("Finish");
    auto& win = finish.addComponent<FinishLevel>();
    // Copies the references set on the UIManager above, so the HUD has to be built first.
    win.startUI = ui.inGameMenu;
    win.FinishUI = ui.winUi;  // the level's own win panel, as in the game's scenes
    for (const char* name : {"Confetti", "Stars"}) {
        auto& particles =
            w.createObject(name, &finish.transform()).addComponent<engine::ParticleSystem>();
        // With no play on waking, playCount covers only the plays that the win sequence starts.
        particles.playOnAwake = false;
        win.finishParticles.emplace_back(&particles);
    }
}

class FlowTest : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.01f;

    // Builds a world with the default options; a test that needs other amounts calls MakeWorld
    // again.
    void SetUp() override { MakeWorld(); }

    // A new run on the same data folder (the process restarted).
    void MakeWorld(std::vector<float> amounts = {100, 3}) {
        // The old world goes first, and the list is cleared after that, so anything recorded while
        // it shut down does not count towards the new run.
        world.reset();
        engine::WorldOptions o = quietWorld();
        // The same folder for each world of a test, so a save made in one is found by the next.
        o.dataFolder = dir.path();
        world = std::make_unique<engine::World>(o);
        sent.clear();
        world->service<AnalyticsService>().setClient(
            std::make_unique<RecordingAnalytics>(sent, *world));
        world->registerTemplate("Coin", [](engine::World& w, engine::GameObject& root) {
            w.createObject("Sprite", &root.transform());
        });
        // The amounts are captured by value because the builder runs later, when the parameter no
        // longer exists.
        world->registerScene("Start", [amounts](engine::World& w) {
            using namespace Tovik::Common;
            engine::GameObject& state = w.createObject("GameState");
            auto& game = state.addComponent<GameManager>();
            game.firstLevel = "Level1";
            for (std::size_t i = 0; i < amounts.size(); ++i) {
                auto& r = w.createObject("Counter" + std::to_string(i), &state.transform())
                              .addComponent<Resource>();
                r.totalAmount = amounts[i];
                // The order of insertion gives the counter ids: {100, 3} makes counter 0 hold 100
                // and counter 1 hold 3.
                game.resources.emplace_back(&r);
            }
            w.createObject("StartingScreen").addComponent<StartingScreen>();
        });
        for (auto* opts : {&level1, &level2}) {
            // Captures a pointer to the fixture's member, so the builder sees the options as they
            // are at load time.
            world->registerScene(opts->name, [opts](engine::World& w) { BuildLevel(w, *opts); });
        }
    }

    // Starts the game in its starting scene and runs until the first level has had its first frame.
    void StartGame() {
        ASSERT_TRUE(world->loadSceneNow("Start"));
        world->frame(kDt);  // start steps; the level is loaded at the end of this frame
        world->frame(kDt);  // the level's first frame
    }

    // Whole frames of kDt (a float delta summed in double drifts, so count frames, not time).
    void RunFor(double seconds) {
        // Rounds to the nearest frame, so 0.95 s is 95 frames even if the quotient falls just
        // short of a whole number.
        const long frames = std::lround(seconds / kDt);
        for (long i = 0; i < frames; ++i) world->frame(kDt);
    }

    // Looks the object up again on each call, so the result belongs to the scene now loaded. A
    // reference kept across a load would point into the old one.
    template <class T>
    T& Find(const char* tag) {
        engine::GameObject* g = world->findWithTag(tag);
        EXPECT_NE(g, nullptr) << tag;
        return *g->getComponent<T>();
    }
    Tovik::Common::UIManager& Hud() { return Find<Tovik::Common::UIManager>("UICamera"); }
    Tovik::Common::LevelManager& Level() {
        return Find<Tovik::Common::LevelManager>("LevelManager");
    }
    Tovik::Common::GameManager& Game() { return Tovik::Common::GameManager::Instance(); }
    std::string Label(int i) { return Hud().resourcesText[static_cast<std::size_t>(i)]->text; }

    // Returns copies in the order of sending, taken from the current world only, because MakeWorld
    // clears the list.
    std::vector<SentEvent> Sent(const std::string& what) const {
        std::vector<SentEvent> out;
        for (const auto& e : sent)
            if (e.what == what) out.push_back(e);
        return out;
    }

    TempDir dir;
    LevelOptions level1{};
    // Sets only the name and the next level and keeps the other defaults. Leading back to Level1
    // gives each level a scene to go on to.
    LevelOptions level2{"Level2", "Level1"};
    std::vector<SentEvent> sent;
    // Declared last so that it is destroyed first, while the options, the event list and the
    // folder it refers to still exist.
    std::unique_ptr<engine::World> world;
};
