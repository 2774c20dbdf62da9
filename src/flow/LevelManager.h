// The level controller: runs one level scene from its load to the next level or a restart, and
// is the one place other parts change a resource counter through, so the HUD follows.
#pragma once

#include <string>
#include <vector>

#include "core/Analytics.h"
#include "core/Channel.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"

namespace Tovik::Common {

class CoinsManager;
class UIManager;

class LevelManager : public engine::Component, public TrackingAuthorizationListener {
  public:
    static void Reflect(engine::TypeBuilder<LevelManager>& t);

    enum class ProgressionEvent { Start = 0, Complete = 1, Fail = 2 };

    Channel<> startEvent;
    Channel<> levelSuccessfullEvent;
    Channel<> restartEvent;
    Channel<> gotoNextScene;
    int numberOfResources = 5;
    std::string currentLevel;
    std::string nextLevel;
    engine::Handle<engine::Image> image;
    float startFadeTime = 0.0f;
    float endFadeTime = 0.0f;
    float lateStartDelay = 1.0f;
    std::vector<engine::Handle<CoinsManager>> coinsManagers;

    // Overridable, in slot order. A level's own controller overrides these to add to a step;
    // an override that does not call the base gives up what the base line below promises.

    // Sets counter `resourceId` to `amount` and shows it on the HUD; an id the game state has no
    // counter for changes nothing.
    virtual void SetResource(int resourceId, float amount);
    // Adds `amount` (may be negative) to counter `resourceId` and shows it; a bad id as above.
    virtual void UpdateResource(int resourceId, float amount);
    // From Start: finds the HUD (logged when missing), shows the level number and every counter,
    // and fades the scene in.
    virtual void GameStarted();
    // lateStartDelay after Start: reports the level's progression start.
    virtual engine::Routine LateStart();
    // The START button: raises startEvent and swaps the start menu for the in-game one.
    virtual void StartLevel();
    // After the sticky notes: shows the start menu again.
    virtual void StartLevelAfterSticky();
    // Shows the sticky-notes menu alone.
    virtual void StickyNotes();
    // The level is lost: reports the failure and raises restartEvent.
    virtual void RestartLevel();
    // Saves the player, kills every tween and loads this level again at the frame's end.
    virtual void RestartScene();
    // The win screen's button: hides it, raises gotoNextScene and starts StartGotoNextScene.
    virtual void GotoNextScene();
    // The level is won: raises levelSuccessfullEvent.
    virtual void LevelSuccessfull();
    // A frame after GotoNextScene: pays the level reward, reports the completion, counts the
    // play, stores the next level, saves, fades out, and a second later loads nextLevel.
    virtual engine::Routine StartGotoNextScene();
    // Sends the progression event for currentLevel to the analytics client.
    virtual void GameAnalyticsProgressionEvent(ProgressionEvent progressionEvent);

    // A counter whose resourceId has no slot is logged as an error and not stored.
    void AddCoinsManager(CoinsManager* coinsManager);
    // Fade image to opaque over `fadeTime`, then clear over `unfadeTime`.
    void Fade(float fadeTime, float unfadeTime);
    // Fills slot `id` (1-based) of the panel for `rewardCount` rewards; the one-reward panel has
    // one slot whatever `id` is. An id outside the panel is logged and changes nothing.
    void SetRewards(int rewardCount, int id, std::string name, std::string image,
                    engine::Color color);
    void StickNotesProgressionStart();
    void StickNotesProgressionEnd();
    void FbInitCallback();
    void RegisterAppForNetworkAttribution() {}

    void TrackingNotDetermined() override;
    void TrackingRestricted() override;
    void TrackingDenied() override;
    void TrackingAuthorized() override;

    void Awake() override;
    void Start() override;

  private:
    void InitializeAnalytics();
    // Writes counter `resourceId`'s amount into its HUD label.
    void RefreshResourceLabel(int resourceId);
    void FadeOut(float fadeTime);

    engine::Handle<UIManager> _uiManager;
};

}  // namespace Tovik::Common
