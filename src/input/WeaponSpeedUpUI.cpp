// The hint's delayed show and its hide.
#include "input/WeaponSpeedUpUI.h"

// Shows the hint after a delay by way of a coroutine, or hides it at once; both paths leave a
// missing object alone.
HOLDFAST_REGISTER_COMPONENT(WeaponSpeedUpUI);

void WeaponSpeedUpUI::Reflect(engine::TypeBuilder<WeaponSpeedUpUI>& t) {
    t.field("text", &WeaponSpeedUpUI::text);
    t.op("Deactivate", &WeaponSpeedUpUI::Deactivate)
        .op("StartActivate", &WeaponSpeedUpUI::StartActivate);
}

void WeaponSpeedUpUI::Deactivate() {
    if (text) text->setActive(false);
}

void WeaponSpeedUpUI::StartActivate(float time) {
    startRoutine(Activate(time));
}

engine::Routine WeaponSpeedUpUI::Activate(float time) {
    co_await engine::seconds(time);
    // Tested after the wait, since the object may have gone by then.
    if (text) text->setActive(true);
}
