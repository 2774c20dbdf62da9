// The game state that outlives every level: level to play, resource counters, play counter,
// progression counters and the shop's prices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/ManagedList.h"
#include "core/Saturating.h"
#include "core/TovikSingleton.h"
#include "flow/PlayerData.h"

namespace Tovik::Common {

class LevelManager;
class Resource;

class GameManager : public TovikSingleton<GameManager> {
  public:
    static void Reflect(engine::TypeBuilder<GameManager>& t);

    engine::Handle<LevelManager> levelManager;
    std::string firstLevel;
    std::string currentLevel;
    std::vector<engine::Handle<Resource>> resources;
    int playCounter = 1;
    int progressStartLevel = 0;
    int progressEndLevel = 0;
    // The very list the shop raises its prices in; the manager file carries its contents.
    std::shared_ptr<ManagedList> prices = std::make_shared<ManagedList>();

    void LoadGame();
    void SaveGame();
    void SetLevel(std::string level) { currentLevel = std::move(level); }
    void IncreasePlayCount() { playCounter = SaturatingIncrement(playCounter); }
    // A resource id outside `resources` is logged as an error and changes nothing.
    void IncreaseResource(int resourceId, float amount);
    float GetResource(int resourceId);

    // The counter `resourceId`, or nullptr (and an error in the log) when there is none.
    Resource* CounterAt(int resourceId);

    // Loads the manager file as soon as it is the instance, so that nothing (the shop's price
    // list, the HUD) can read the state before it holds the saved values, whichever scene the
    // game starts in. A state made on demand gets the coin counter it would otherwise lack, so
    // the saved balance is kept rather than saved over with 0.
    void Awake() override;
    // The balance earned since the last save is kept when the game closes.
    void OnApplicationQuit() override;

  private:
    // The last load met a manager file it could not read: closing the game leaves it be for a
    // later version to read, unless the player has saved over it since.
    bool _keepUnreadableSave = false;
    void KeepInRange(PlayerData& record);
};

}  // namespace Tovik::Common
