// The game state: loading it from the manager file and the counters' operations.
#include "flow/GameManager.h"

#include <filesystem>

#include "core/ManagedListCodec.h"
#include "flow/LevelManager.h"
#include "flow/Resource.h"
#include "flow/SaveLoadSystem.h"

using Tovik::Common::GameManager;

// Holds the one game state that levels share, filled from the save when it becomes the instance
// and written back on request or at quit. LoadGame takes a record from SaveLoadSystem, has
// KeepInRange correct it, and copies it into the fields, with the coins going to counter 0.
// Counter reads and changes by id pass through CounterAt, which deals with bad ids.
// _keepUnreadableSave links the three steps: a load sets it, a save clears it, and the quit
// handler obeys it.
HOLDFAST_REGISTER_COMPONENT_AS(GameManager, "GameManager");

namespace Tovik::Common {

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    t.field("levelManager", &GameManager::levelManager)
        .field("firstLevel", &GameManager::firstLevel)
        .field("currentLevel", &GameManager::currentLevel)
        .field("resources", &GameManager::resources)
        .field("playCounter", &GameManager::playCounter)
        .field("progressStartLevel", &GameManager::progressStartLevel)
        .field("progressEndLevel", &GameManager::progressEndLevel)
        .field("prices", &GameManager::prices)
        .readOnly("_keepUnreadableSave", &GameManager::_keepUnreadableSave);
    t.op("LoadGame", &GameManager::LoadGame)
        .op("SaveGame", &GameManager::SaveGame)
        .op("SetLevel", &GameManager::SetLevel)
        .op("IncreasePlayCount", &GameManager::IncreasePlayCount);
}

void GameManager::Awake() {
    TovikSingleton<GameManager>::Awake();
    // An object that is not the instance after the base call stops here, so it neither makes a
    // counter nor reads the save.
    if (instance.get() != this) return;
    // Has to come before LoadGame, which puts the saved balance into counter 0 and would find no
    // such counter in an empty list.
    if (resources.empty()) {
        engine::GameObject& coins = world().createObject("Coins", &transform());
        resources.push_back(&coins.addComponent<Resource>());
    }
    LoadGame();
}

void GameManager::OnApplicationQuit() {
    if (instance.get() != this || _keepUnreadableSave) return;
    SaveGame();
}

void GameManager::LoadGame() {
    std::optional<PlayerData> record = SaveLoadSystem::LoadPlayer();
    _keepUnreadableSave = false;
    if (!record) {
        const std::string path = SaveLoadSystem::PlayerPath();
        std::error_code ec;
        // No record while the file exists means it could not be read; no file at all is a first
        // run. With the error_code overload a failed check counts as "not there" instead of
        // throwing.
        _keepUnreadableSave = !path.empty() && std::filesystem::exists(path, ec);
        // Only these three fields are reset here; play counter, prices and coins stay as they
        // were.
        currentLevel = firstLevel;
        progressStartLevel = 1;
        progressEndLevel = 1;
        return;
    }
    KeepInRange(*record);
    currentLevel = record->level;
    // Set to 0 and then increased, so the counter ends at exactly the saved amount.
    if (Resource* coins = CounterAt(0)) {
        coins->totalAmount = 0.0f;
        coins->IncreaseResource(record->resource);
    }
    playCounter = record->playCounter;
    progressStartLevel = record->progressStartLevel;
    progressEndLevel = record->progressEndLevel;
    // The record's list is shared, not copied; a record without one gets a new empty list, so
    // prices is not null after a load.
    prices = record->prices ? record->prices : std::make_shared<ManagedList>();
}

// Edits the record in place before LoadGame copies from it: a saved level number of 0 becomes 1, a
// price of -3 becomes 0.
void GameManager::KeepInRange(PlayerData& record) {
    // A save file is outside input: values no play can reach are brought back into range, with
    // a warning, rather than handed to the shop and the HUD (a negative price would pay the
    // player for buying).
    engine::Log& log = world().log();
    if (record.resource < 0.0f) {
        log.warningf("GameManager: saved coins {} are below 0; starting with 0", record.resource);
        record.resource = 0.0f;
    }
    if (record.playCounter < 1) {
        log.warningf("GameManager: saved level number {} is below 1; using 1", record.playCounter);
        record.playCounter = 1;
    }
    for (int* counter : {&record.progressStartLevel, &record.progressEndLevel}) {
        if (*counter < 0) {
            log.warningf("GameManager: saved progression counter {} is below 0; using 0", *counter);
            *counter = 0;
        }
    }
    if (!record.prices) return;
    for (std::size_t i = 0; i < record.prices->Count(); ++i) {
        if ((*record.prices)[i] < 0.0f) {
            log.warningf("GameManager: saved price {} is {}; using 0", i, (*record.prices)[i]);
            record.prices->Set(i, 0.0f);
        }
    }
}

void GameManager::SaveGame() {
    _keepUnreadableSave = false;
    SaveLoadSystem::SavePlayer(*this);
}

Resource* GameManager::CounterAt(int resourceId) {
    // A bad index and an empty handle both fall through to the error. With 5 counters, ids 0 to 4
    // pass, while -1 and 5 do not.
    if (resourceId >= 0 && static_cast<std::size_t>(resourceId) < resources.size())
        if (Resource* counter = resources[static_cast<std::size_t>(resourceId)].get())
            return counter;
    world().log().errorf("GameManager: no resource counter {} (the game state has {})", resourceId,
                         resources.size());
    return nullptr;
}

void GameManager::IncreaseResource(int resourceId, float amount) {
    if (Resource* counter = CounterAt(resourceId)) counter->IncreaseResource(amount);
}

float GameManager::GetResource(int resourceId) {
    Resource* counter = CounterAt(resourceId);
    // A missing counter reads as 0, like an empty one; only the log entry from CounterAt tells
    // them apart.
    return counter ? counter->GetResourceAmount() : 0.0f;
}

}  // namespace Tovik::Common
