// The pause panel: the back key (Escape) or the window losing focus stops the level's clock and
// its touches and shows the panel (Resume, Restart level, Quit); Resume gives both back.
#pragma once

#include "engine/game_object.h"
#include "input/MobileControls.h"

namespace Tovik::Common {

class PauseMenu : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PauseMenu>& t);

    engine::Handle<engine::GameObject> panel;  // shown while paused
    engine::Handle<MobileControls> controls;   // its touch picking is held while paused

    void Pause();
    void Resume();
    // Ends the game; the game state and the stored settings are saved on the way out.
    void Quit();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    // A level unloaded while paused must not hand the next one a stopped clock.
    void OnDestroy() override;

  private:
    bool _paused = false;
    float _timeScaleBefore = 1;  // a level already slowed or stopped is given back as it was
    bool _touchesBefore = false;
};

}  // namespace Tovik::Common
