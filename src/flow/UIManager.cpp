// The HUD: menus switched on a loss, labels of the level and the resource counters.
#include "flow/UIManager.h"

#include "core/NumberFormat.h"
#include "core/WallChannels.h"
#include "engine/world.h"
#include "flow/Resource.h"

using Tovik::Common::UIManager;

// Switches the HUD's screen objects on and off and writes its label texts. Start subscribes
// GameOver to a static channel, so a loss arrives as an event, while the other methods run when
// called directly or through the operations registered in Reflect. No lookup is cached: each call
// resolves its handles again and skips an unset one, so a partly wired HUD still works.
HOLDFAST_REGISTER_COMPONENT_AS(UIManager, "UIManager");

namespace Tovik::Common {

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

void UIManager::Reflect(engine::TypeBuilder<UIManager>& t) {
    t.field("resourcesText", &UIManager::resourcesText)
        .field("currentLevelText", &UIManager::currentLevelText)
        .field("fade", &UIManager::fade)
        .field("inGameMenu", &UIManager::inGameMenu)
        .field("rewardUi1", &UIManager::rewardUi1)
        .field("rewardUi2", &UIManager::rewardUi2)
        .field("rewardUi3", &UIManager::rewardUi3)
        .field("rewardUi4", &UIManager::rewardUi4)
        .field("winUi", &UIManager::winUi)
        .field("gameStartMenu", &UIManager::gameStartMenu)
        .field("stickerMenu", &UIManager::stickerMenu)
        .field("gameOverMenu", &UIManager::gameOverMenu)
        .field("startButton", &UIManager::startButton)
        .field("doneButton", &UIManager::doneButton)
        .field("nextLevelButton", &UIManager::nextLevelButton)
        .field("restartButton", &UIManager::restartButton)
        .field("rewardImage1", &UIManager::rewardImage1)
        .field("rewardImage2", &UIManager::rewardImage2)
        .field("rewardImage3", &UIManager::rewardImage3)
        .field("rewardImage4", &UIManager::rewardImage4)
        .field("rewardName1", &UIManager::rewardName1)
        .field("rewardName2", &UIManager::rewardName2)
        .field("rewardName3", &UIManager::rewardName3)
        .field("rewardName4", &UIManager::rewardName4);
    // IncreaseResource and UpdateResourcesOnStart are not registered here, so they are reached
    // from code rather than by operation name.
    t.op("GameOver", &UIManager::GameOver)
        .op("GameStarted", &UIManager::GameStarted)
        .op("EnableRestart", &UIManager::EnableRestart)
        .op("ActivateDoneButton", &UIManager::ActivateDoneButton)
        .op("DeActivateDoneButton", &UIManager::DeActivateDoneButton)
        .op("UpdateLevelOnStart", &UIManager::UpdateLevelOnStart);
}

void UIManager::Start() {
    WallChannels::levelFailEvent.add(this, &UIManager::GameOver);
}

// An unset winUi counts as not won, so the loss goes ahead. Repeated calls end in the same state,
// and inGameMenu is left as it was.
void UIManager::GameOver() {
    // A walker coming on after the win screen is up (a level that keeps spawning) ends nothing.
    if (const engine::GameObject* won = winUi.get(); won && won->activeSelf()) return;
    SetShown(gameStartMenu, false);
    SetShown(gameOverMenu, true);
}

void UIManager::GameStarted() {
    SetShown(inGameMenu, true);
    SetShown(gameStartMenu, false);
}

void UIManager::EnableRestart() {
    // A button handle picks the template overload in the header, which switches the button's whole
    // game object.
    SetShown(restartButton, true);
}
void UIManager::ActivateDoneButton() {
    SetShown(doneButton, true);
}
void UIManager::DeActivateDoneButton() {
    SetShown(doneButton, false);
}

void UIManager::IncreaseResource(int resourceId, std::string amount) {
    // Valid ids run from 0 to size - 1: with three labels, 2 passes and 3 is logged. An empty list
    // rejects every id.
    if (resourceId < 0 || static_cast<std::size_t>(resourceId) >= resourcesText.size()) {
        world().log().errorf("UIManager: no label for resource {} (the HUD has {})", resourceId,
                             resourcesText.size());
        return;
    }
    // The text is shown as given, so the caller formats it. An unset label within range is skipped
    // without a log.
    if (engine::Text* label = resourcesText[static_cast<std::size_t>(resourceId)].get())
        label->text = std::move(amount);
}

void UIManager::UpdateLevelOnStart(std::string level) {
    if (engine::Text* label = currentLevelText.get()) label->text = std::move(level);
}

void UIManager::UpdateResourcesOnStart(const std::vector<engine::Handle<Resource>>& resources) {
    // Labels set the loop's length: with three labels and two counters, label 2 is logged, while
    // surplus counters are ignored.
    for (std::size_t i = 0; i < resourcesText.size(); ++i) {
        // The bounds test guards the indexing, and a short list and an unset handle both end as
        // null.
        Resource* counter = i < resources.size() ? resources[i].get() : nullptr;
        if (!counter) {
            world().log().errorf("UIManager: label {} has no resource counter to show", i);
            continue;
        }
        if (engine::Text* label = resourcesText[i].get())
            label->text = FormatAmount(counter->totalAmount);
    }
}

}  // namespace Tovik::Common
