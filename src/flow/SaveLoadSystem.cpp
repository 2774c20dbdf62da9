// The save files: building the records, the paths, and what a missing or bad file logs.
#include "flow/SaveLoadSystem.h"

#include <stdexcept>

#include "engine/world.h"
#include "flow/GameManager.h"
#include "flow/NrbfCodec.h"
#include "flow/Resource.h"
#include "flow/SaveFileIo.h"

namespace Tovik::Common {

namespace {

// Empty when the world has no data folder: then nothing is read or written, rather than a save
// landing in the file system's root.
std::string pathIn(const char* fileName) {
    engine::World& world = engine::World::current();
    const std::string folder = world.dataFolder().string();
    if (folder.empty()) {
        world.log().errorf("no data folder to keep {} in", fileName);
        return {};
    }
    return folder + "/" + fileName;
}

// The record is encoded before anything touches the disk: one the codec refuses (it would not
// load again) leaves the last good file in place.
template <typename Encode>
void write(const std::string& path, Encode encode) {
    if (path.empty()) return;
    engine::Log& log = engine::World::current().log();
    std::vector<std::uint8_t> bytes;
    try {
        bytes = encode();
    } catch (const std::invalid_argument& e) {
        log.errorf("{} is kept as it was: {}", path, e.what());
        return;
    }
    if (auto error = SaveFileIo::WriteFile(path, bytes)) log.error(*error);
}

template <typename Record, typename Reader>
std::optional<Record> read(const std::string& path, Reader reader) {
    if (path.empty()) return std::nullopt;
    engine::Log& log = engine::World::current().log();
    SaveFileIo::ReadResult file = SaveFileIo::ReadFile(path);
    if (file.status == SaveFileIo::ReadStatus::Missing) {
        log.warning("Save file not found in" + path);
        return std::nullopt;
    }
    if (file.status == SaveFileIo::ReadStatus::Failed) {
        log.error(file.error);
        return std::nullopt;
    }
    SaveReadResult<Record> result = reader(file.bytes);
    switch (result.status) {
        case SaveReadStatus::Ok:
            return std::move(result.record);
        case SaveReadStatus::WrongClass:
            return std::nullopt;
        case SaveReadStatus::Unreadable:
            log.error(path + ": " + result.error);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::string SaveLoadSystem::PlayerPath() {
    return pathIn("manager.tovik");
}
std::string SaveLoadSystem::GridPath() {
    return pathIn("grid.tovik");
}

void SaveLoadSystem::SavePlayer(GameManager& manager) {
    const std::string path = PlayerPath();
    PlayerData data;
    data.level = manager.currentLevel;
    // A game state without counters (one made by a lookup) saves a balance of 0.
    if (Resource* coins = manager.CounterAt(0)) data.resource = coins->totalAmount;
    data.playCounter = manager.playCounter;
    data.progressStartLevel = manager.progressStartLevel;
    data.progressEndLevel = manager.progressEndLevel;
    if (manager.prices) data.prices = manager.prices;
    write(path, [&] { return NrbfCodec::WritePlayerData(data); });
}

void SaveLoadSystem::SaveGrid(std::shared_ptr<ManagedDictionary> grid) {
    const std::string path = GridPath();
    GridData data(grid ? std::move(grid) : std::make_shared<ManagedDictionary>());
    write(path, [&] { return NrbfCodec::WriteGridData(data); });
}

std::optional<PlayerData> SaveLoadSystem::LoadPlayer() {
    return read<PlayerData>(PlayerPath(), [](const std::vector<std::uint8_t>& bytes) {
        return NrbfCodec::ReadPlayerData(bytes);
    });
}

std::optional<GridData> SaveLoadSystem::LoadGrid() {
    return read<GridData>(GridPath(), [](const std::vector<std::uint8_t>& bytes) {
        return NrbfCodec::ReadGridData(bytes);
    });
}

}  // namespace Tovik::Common
