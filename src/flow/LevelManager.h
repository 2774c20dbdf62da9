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

    // Overridable, in slot order.
    virtual void SetResource(int resourceId, float amount);
    virtual void UpdateResource(int resourceId, float amount);
    virtual void GameStarted();
    virtual engine::Routine LateStart();
    virtual void StartLevel();
    virtual void StartLevelAfterSticky();
    virtual void StickyNotes();
    virtual void RestartLevel();
    virtual void RestartScene();
    virtual void GotoNextScene();
    virtual void LevelSuccessfull();
    virtual engine::Routine StartGotoNextScene();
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
