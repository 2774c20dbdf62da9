// The HUD controller of a level: its screen objects and labels, the loss screen, and small show
// and hide operations.
#pragma once

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace Tovik::Common {

class Resource;

class UIManager : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<UIManager>& t);

    std::vector<engine::Handle<engine::Text>> resourcesText;
    engine::Handle<engine::Text> currentLevelText;
    engine::Handle<engine::Image> fade;
    engine::Handle<engine::GameObject> inGameMenu;
    engine::Handle<engine::GameObject> rewardUi1;
    engine::Handle<engine::GameObject> rewardUi2;
    engine::Handle<engine::GameObject> rewardUi3;
    engine::Handle<engine::GameObject> rewardUi4;
    engine::Handle<engine::GameObject> winUi;
    engine::Handle<engine::GameObject> gameStartMenu;
    engine::Handle<engine::GameObject> stickerMenu;
    engine::Handle<engine::GameObject> gameOverMenu;
    engine::Handle<engine::Button> startButton;
    engine::Handle<engine::Button> doneButton;
    std::vector<engine::Handle<engine::Button>> nextLevelButton;
    engine::Handle<engine::Button> restartButton;
    std::vector<engine::Handle<engine::Image>> rewardImage1;
    std::vector<engine::Handle<engine::Image>> rewardImage2;
    std::vector<engine::Handle<engine::Image>> rewardImage3;
    std::vector<engine::Handle<engine::Image>> rewardImage4;
    std::vector<engine::Handle<engine::Text>> rewardName1;
    std::vector<engine::Handle<engine::Text>> rewardName2;
    std::vector<engine::Handle<engine::Text>> rewardName3;
    std::vector<engine::Handle<engine::Text>> rewardName4;

    // Overridable, in slot order.
    virtual void UpdateLevelOnStart(std::string level);
    // Label i shows counter i, for every label; a label without a counter is logged and left.
    virtual void UpdateResourcesOnStart(const std::vector<engine::Handle<Resource>>& resources);

    void GameOver();
    void GameStarted();
    void EnableRestart();
    void ActivateDoneButton();
    void DeActivateDoneButton();
    // Replaces the text of label `resourceId`; an id without a label is logged and changes nothing.
    void IncreaseResource(int resourceId, std::string amount);

    void Start() override;
};

// Shows or hides a screen object; one the scene description left unset is skipped.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
template <class C>
void SetShown(const engine::Handle<C>& component, bool shown) {
    if (C* c = component.get()) c->gameObject().setActive(shown);
}

}  // namespace Tovik::Common
