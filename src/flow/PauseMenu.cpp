// Pausing from the keyboard or on focus loss, and the pause panel's operations.
#include "flow/PauseMenu.h"

#include "engine/world.h"

using Tovik::Common::PauseMenu;

HOLDFAST_REGISTER_COMPONENT_AS(PauseMenu, "PauseMenu");

namespace Tovik::Common {

void PauseMenu::Reflect(engine::TypeBuilder<PauseMenu>& t) {
    t.field("panel", &PauseMenu::panel)
        .field("controls", &PauseMenu::controls)
        .readOnly("_paused", &PauseMenu::_paused)
        .readOnly("_timeScaleBefore", &PauseMenu::_timeScaleBefore)
        .readOnly("_touchesBefore", &PauseMenu::_touchesBefore);
    t.op("Pause", &PauseMenu::Pause).op("Resume", &PauseMenu::Resume).op("Quit", &PauseMenu::Quit);
}

void PauseMenu::Pause() {
    if (_paused) return;
    _paused = true;
    _timeScaleBefore = world().time().timeScale;
    world().time().timeScale = 0;
    if (MobileControls* c = controls.get()) {
        _touchesBefore = c->_gameStarted;
        c->StartGame(false);
    }
    if (engine::GameObject* p = panel.get()) p->setActive(true);
}

void PauseMenu::Resume() {
    if (!_paused) return;
    _paused = false;
    world().time().timeScale = _timeScaleBefore;
    if (MobileControls* c = controls.get()) c->StartGame(_touchesBefore);
    if (engine::GameObject* p = panel.get()) p->setActive(false);
}

void PauseMenu::OnDestroy() {
    // Only the clock: the panel and the touch input go with the level.
    if (_paused) world().time().timeScale = _timeScaleBefore;
    _paused = false;
}

void PauseMenu::Quit() {
    world().requestQuit();
}

void PauseMenu::Update() {
    if (!world().input().state().backPressed) return;
    if (_paused)
        Resume();
    else
        Pause();
}

void PauseMenu::OnApplicationFocus(bool focused) {
    // Coming back leaves the panel up: the player resumes when ready.
    if (!focused) Pause();
}

}  // namespace Tovik::Common
