// The tap hint: shown a while after play starts, hidden once the player has tapped enough.
#pragma once

#include "engine/game_object.h"

class WeaponSpeedUpUI : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<WeaponSpeedUpUI>& t);

    engine::Handle<engine::GameObject> text;  // the hint's object; may be none

    void Deactivate();
    // Shows the hint after `time` seconds of game time (bound to the start of play).
    void StartActivate(float time);

  private:
    engine::Routine Activate(float time);
};
