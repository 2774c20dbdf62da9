// The level flow: set-up, fade-in, progression events, start of play, next level and restart.
#include "flow/LevelManager.h"

#include "core/AnalyticsService.h"
#include "core/NumberFormat.h"
#include "core/Tags.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/Resource.h"
#include "flow/SaveLoadSystem.h"
#include "flow/UIManager.h"
#include "rewards/CoinsManager.h"

using Tovik::Common::LevelManager;

// Drives one level scene from load to exit. Awake registers the controller with GameManager, then
// Start finds the HUD, fades the scene in and schedules the progression report. Counter amounts
// live in GameManager; the methods here change them and then copy the stored value to the HUD. The
// HUD handle filled by GameStarted is shared by the menu methods, which skip their HUD work while
// it is empty. A level is left either through RestartScene, or through GotoNextScene, whose
// routine pays, reports and saves before it loads the next scene.
HOLDFAST_REGISTER_COMPONENT_AS(LevelManager, "LevelManager");

namespace Tovik::Common {

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& t) {
    t.field("startEvent", &LevelManager::startEvent)
        .field("levelSuccessfullEvent", &LevelManager::levelSuccessfullEvent)
        .field("restartEvent", &LevelManager::restartEvent)
        .field("gotoNextScene", &LevelManager::gotoNextScene)
        .field("numberOfResources", &LevelManager::numberOfResources)
        .within(0, 64)
        .field("currentLevel", &LevelManager::currentLevel)
        .field("nextLevel", &LevelManager::nextLevel)
        .field("image", &LevelManager::image)
        .field("startFadeTime", &LevelManager::startFadeTime)
        .field("endFadeTime", &LevelManager::endFadeTime)
        .field("lateStartDelay", &LevelManager::lateStartDelay)
        .field("coinsManagers", &LevelManager::coinsManagers)
        .readOnly("_uiManager", &LevelManager::_uiManager);
    // A win would lead nowhere: the game refuses it at run time too, but a level designer hears
    // of it from check-assets first.
    t.requirements([](const LevelManager& level) -> std::string {
        // An empty nextLevel passes here; only a name that matches no scene is reported.
        if (level.nextLevel.empty() || level.world().sceneExists(level.nextLevel)) return {};
        return "nextLevel \"" + level.nextLevel + "\" is no scene";
    });
    t.op("SetResource", &LevelManager::SetResource)
        .op("UpdateResource", &LevelManager::UpdateResource)
        .op("AddCoinsManager", &LevelManager::AddCoinsManager)
        .op("Fade", &LevelManager::Fade)
        .op("SetRewards", &LevelManager::SetRewards)
        .op("GameStarted", &LevelManager::GameStarted)
        .op("StartLevel", &LevelManager::StartLevel)
        .op("StartLevelAfterSticky", &LevelManager::StartLevelAfterSticky)
        .op("StickyNotes", &LevelManager::StickyNotes)
        .op("RestartLevel", &LevelManager::RestartLevel)
        .op("RestartScene", &LevelManager::RestartScene)
        .op("GotoNextScene", &LevelManager::GotoNextScene)
        .op("LevelSuccessfull", &LevelManager::LevelSuccessfull)
        .op("StickNotesProgressionStart", &LevelManager::StickNotesProgressionStart)
        .op("StickNotesProgressionEnd", &LevelManager::StickNotesProgressionEnd)
        .op("FbInitCallback", &LevelManager::FbInitCallback)
        .op("RegisterAppForNetworkAttribution", &LevelManager::RegisterAppForNetworkAttribution);
}

// Reached from Awake and again from each tracking callback, so Initialize can be called more than
// once in a level.
void LevelManager::InitializeAnalytics() {
    AnalyticsService::of(world()).Initialize();
}

void LevelManager::Awake() {
    InitializeAnalytics();
    // A negative count is raised to 0 before the cast, since -1 as size_t would ask for a gigantic
    // vector. The assign also drops earlier contents, so counters have to be added after Awake.
    coinsManagers.assign(static_cast<std::size_t>(std::max(numberOfResources, 0)), nullptr);
    GameManager::Instance().levelManager = this;
}

void LevelManager::Start() {
    // Runs before the routine starts, so the HUD handle and the fade image are looked up before
    // the delayed report.
    GameStarted();
    startRoutine(LateStart());
}

void LevelManager::SetResource(int resourceId, float amount) {
    GameManager& game = GameManager::Instance();
    Resource* counter = game.CounterAt(resourceId);
    // CounterAt has already logged the bad id, so nothing more is reported here.
    if (!counter) return;
    counter->totalAmount = amount;
    RefreshResourceLabel(resourceId);
}

void LevelManager::UpdateResource(int resourceId, float amount) {
    GameManager& game = GameManager::Instance();
    // Without this return a bad id would be logged a second time by IncreaseResource and would
    // still go on to the label.
    if (!game.CounterAt(resourceId)) return;
    game.IncreaseResource(resourceId, amount);
    RefreshResourceLabel(resourceId);
}

void LevelManager::RefreshResourceLabel(int resourceId) {
    if (!_uiManager) return;  // before the HUD was found: GameStarted shows every counter
    // The amount is read back from the game state, not taken from the caller, so the label shows
    // the stored total. Despite its name, the HUD method is handed that formatted total and not
    // the change.
    _uiManager->IncreaseResource(resourceId,
                                 FormatAmount(GameManager::Instance().GetResource(resourceId)));
}

void LevelManager::AddCoinsManager(CoinsManager* coinsManager) {
    if (!coinsManager) return;
    const int id = coinsManager->resourceId;
    // The slot count was fixed in Awake from numberOfResources: with the default of 5, ids 0 to 4
    // fit and 5 is logged and dropped.
    if (id < 0 || static_cast<std::size_t>(id) >= coinsManagers.size()) {
        world().log().errorf(
            "LevelManager: coin counter for resource {} has no slot (the level has {})", id,
            coinsManagers.size());
        return;
    }
    // A second counter with the same resourceId replaces the first.
    coinsManagers[static_cast<std::size_t>(id)] = coinsManager;
}

void LevelManager::GameStarted() {
    engine::GameObject* hud = world().findWithTag(Tags::UICamera);
    _uiManager = hud ? hud->getComponent<UIManager>() : nullptr;
    // Without a HUD the method stops before the fade, and image keeps whatever the scene gave it.
    if (!_uiManager) {
        world().log().error("LevelManager: no HUD (a UIManager on the object tagged UICamera)");
        return;
    }
    _uiManager->UpdateLevelOnStart("Level " + std::to_string(GameManager::Instance().playCounter));
    _uiManager->UpdateResourcesOnStart(GameManager::Instance().resources);
    // Must come before Fade, which works on image. This replaces any value set through the
    // reflected field.
    image = _uiManager->fade;
    // Covers the screen almost at once, then clears it over startFadeTime.
    Fade(0.01f, startFadeTime);
}

namespace {

engine::tween::TweenRef AlphaOf(engine::World& world, engine::Image& image, float alpha,
                                float duration) {
    // The lambdas outlive this call, so they capture a handle by value and not the reference
    // parameter.
    engine::Handle<engine::Image> target = &image;
    // The image is the tween's target: once it is gone the tween is killed before it writes.
    return engine::tween::alphaTo(
        world, image, [target] { return target->color; },
        [target](const engine::Color& c) { target->color = c; }, alpha, duration);
}

}  // namespace

void LevelManager::Fade(float fadeTime, float unfadeTime) {
    engine::Image* fadeImage = image.get();
    if (!fadeImage) return;
    engine::World* w = &world();
    engine::Handle<engine::Image> target = fadeImage;
    // The second tween starts only when the first completes, so the two do not pull the same alpha
    // in opposite directions. The callback captures the world and the image handle, not this
    // controller.
    AlphaOf(*w, *fadeImage, 1.0f, fadeTime).onComplete([w, target, unfadeTime] {
        if (target) AlphaOf(*w, *target, 0.0f, unfadeTime);
    });
}

void LevelManager::FadeOut(float fadeTime) {
    // Unlike Fade, nothing clears the image afterwards: it stays opaque until the scene changes.
    if (engine::Image* fadeImage = image.get()) AlphaOf(world(), *fadeImage, 1.0f, fadeTime);
}

engine::Routine LevelManager::LateStart() {
    co_await engine::seconds(lateStartDelay);
    GameAnalyticsProgressionEvent(ProgressionEvent::Start);
}

void LevelManager::StartLevel() {
    // Raised whether or not a HUD was found; only the menu swap depends on it.
    startEvent.raise();
    if (UIManager* ui = _uiManager.get()) {
        SetShown(ui->gameStartMenu, false);
        SetShown(ui->inGameMenu, true);
    }
}

void LevelManager::SetRewards(int rewardCount, int id, std::string name, std::string picture,
                              engine::Color color) {
    // The count picks an entry in the two four-element arrays below, so anything outside 1 to 4
    // must stop here; it does so without a log line.
    if (rewardCount < 1 || rewardCount > 4) return;
    UIManager* ui = _uiManager.get();
    if (!ui) return;
    const std::vector<engine::Handle<engine::Image>>* images[] = {
        &ui->rewardImage1, &ui->rewardImage2, &ui->rewardImage3, &ui->rewardImage4};
    const std::vector<engine::Handle<engine::Text>>* names[] = {&ui->rewardName1, &ui->rewardName2,
                                                                &ui->rewardName3, &ui->rewardName4};
    const auto& slotImages = *images[rewardCount - 1];
    const auto& slotNames = *names[rewardCount - 1];
    // With rewardCount 3 and id 2 this gives slot 1 of the third panel. An id of 0 there gives -1,
    // which the next check rejects, while a one-reward panel uses slot 0 for any id.
    const int slot = rewardCount == 1 ? 0 : id - 1;
    // Both lists are checked because their lengths are set separately and may differ.
    if (slot < 0 || static_cast<std::size_t>(slot) >= slotImages.size() ||
        static_cast<std::size_t>(slot) >= slotNames.size()) {
        world().log().errorf("LevelManager: reward panel {} has no slot {}", rewardCount, id);
        return;
    }
    // Picture and name are handled apart, so a slot lacking one still gets the other.
    if (engine::Image* slotImage = slotImages[static_cast<std::size_t>(slot)].get())
        slotImage->sprite = std::move(picture);
    if (engine::Text* slotName = slotNames[static_cast<std::size_t>(slot)].get()) {
        slotName->text = std::move(name);
        slotName->color = color;
    }
}

void LevelManager::StartLevelAfterSticky() {
    if (UIManager* ui = _uiManager.get()) SetShown(ui->gameStartMenu, true);
}

void LevelManager::StickyNotes() {
    if (UIManager* ui = _uiManager.get()) {
        SetShown(ui->stickerMenu, true);
        SetShown(ui->gameStartMenu, false);
        SetShown(ui->inGameMenu, false);
        SetShown(ui->winUi, false);
    }
}

// The extra "StickyNotes" argument sets this pair apart from the level's own events, which carry
// just the level name.
void LevelManager::StickNotesProgressionStart() {
    AnalyticsService::of(world()).NewProgressionEvent(ProgressionStatus::Start, currentLevel,
                                                      "StickyNotes");
}

void LevelManager::StickNotesProgressionEnd() {
    AnalyticsService::of(world()).NewProgressionEvent(ProgressionStatus::Complete, currentLevel,
                                                      "StickyNotes");
}

// Does not reload anything itself; the reload is in RestartScene.
void LevelManager::RestartLevel() {
    GameAnalyticsProgressionEvent(ProgressionEvent::Fail);
    restartEvent.raise();
}

void LevelManager::RestartScene() {
    GameManager::Instance().SaveGame();
    // Tweens are killed before the load is requested, so none keeps running on objects of the
    // scene being left.
    engine::tween::killAll(world());
    world().loadScene(currentLevel);
}

void LevelManager::GotoNextScene() {
    // Saving a level that does not exist would send the next start back to the first level;
    // the player stays on the win screen of the level he has.
    if (!world().sceneExists(nextLevel)) {
        world().log().errorf("LevelManager: {} leads to \"{}\", which is no scene; staying",
                             currentLevel, nextLevel);
        return;
    }
    // Each call that gets this far starts its own payout routine; hiding the win screen takes its
    // button away from the player.
    if (UIManager* ui = _uiManager.get()) SetShown(ui->winUi, false);
    gotoNextScene.raise();
    startRoutine(StartGotoNextScene());
}

engine::Routine LevelManager::StartGotoNextScene() {
    co_await engine::nextFrame();
    engine::GameObject* tagged = world().findWithTag(Tags::CoinsManager);
    // A missing coin counter costs the player the 50 coins but does not block the way to the next
    // level.
    if (CoinsManager* coins = tagged ? tagged->getComponent<CoinsManager>() : nullptr)
        coins->AddCoins(50);
    else
        world().log().error("LevelManager: no coin counter tagged CoinsManager; no level reward");
    GameAnalyticsProgressionEvent(ProgressionEvent::Complete);
    GameManager& game = GameManager::Instance();
    // The count and the next level have to be set before SaveGame, or the file would hold the old
    // ones. A playCounter of 3 becomes 4, which the next level's HUD shows as "Level 4".
    game.IncreasePlayCount();
    game.SetLevel(nextLevel);
    game.SaveGame();
    FadeOut(endFadeTime);
    // The wait is a fixed second, independent of endFadeTime: a 0.5 s fade leaves half a second of
    // full cover, and one longer than 1 s is cut short by the load.
    co_await engine::seconds(1.0f);
    world().loadScene(nextLevel);
}

void LevelManager::LevelSuccessfull() {
    levelSuccessfullEvent.raise();
}

void LevelManager::GameAnalyticsProgressionEvent(ProgressionEvent progressionEvent) {
    // Left unset on purpose of the switch: each case assigns it and the default returns, so a new
    // ProgressionEvent value sends nothing until it gets a case.
    ProgressionStatus status;
    switch (progressionEvent) {
        case ProgressionEvent::Start:
            status = ProgressionStatus::Start;
            break;
        case ProgressionEvent::Complete:
            status = ProgressionStatus::Complete;
            break;
        case ProgressionEvent::Fail:
            status = ProgressionStatus::Fail;
            break;
        default:
            return;
    }
    AnalyticsService::of(world()).NewProgressionEvent(status, currentLevel);
}

void LevelManager::FbInitCallback() {
    // The method is named by a string that matches its entry in Reflect, so a rename has to change
    // both.
    invoke("RegisterAppForNetworkAttribution", 1.0f);
}

// This and the three callbacks below repeat the initialization Awake made, whatever the
// authorization answer was.
void LevelManager::TrackingNotDetermined() {
    InitializeAnalytics();
}
void LevelManager::TrackingRestricted() {
    InitializeAnalytics();
}
void LevelManager::TrackingDenied() {
    InitializeAnalytics();
}
void LevelManager::TrackingAuthorized() {
    InitializeAnalytics();
}

}  // namespace Tovik::Common
