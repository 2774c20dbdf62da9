// The autoplay player. It looks at the screen through the driver's read-only commands and acts
// only through taps and drags at screen points, the path a finger's input takes, so what it
// finds out about a level is what a player would meet.
//
// Its plan, in order at each look: take a ready gift and open every box, buy a soldier, buy the
// stone wall, buy tokens while affordable and the board has room, merge the highest equal pair, and
// arm each soldier with the strongest token (or feed him an equal one); then start the wave and,
// during it, tap the field at the skill's rate to speed the guns. A casual player reacts slower and
// taps less than a good one: he looks less often, merges less a look and now and then looks away
// for several seconds; both draw their delays from the run's own seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/InputLog.h"
#include "app/autoplay/LevelResult.h"
#include "engine/handle.h"

namespace engine {
class Driver;
}

namespace autoplay {

class Bot {
  public:
    Bot(engine::Driver& driver, Skill skill, std::uint64_t seed, InputLog* record);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // Plays the level now loaded from its first frame to its win or loss, or until `limit`
    // seconds of game time have gone by (a loss). Fills the row but for level and seed.
    LevelResult playLevel(double limit);
    // After an outcome: presses on to whatever scene the game loads next, and answers its name
    // once it has loaded (empty if nothing loads within a few seconds).
    std::string continueToNextScene();
    std::string currentScene();

  private:
    nlohmann::json ask(const nlohmann::json& command);
    nlohmann::json get(const std::string& path, const char* component, const char* field);
    bool shown(const std::string& path);
    bool pressable(const std::string& button);
    double coins();
    std::int64_t frame();
    double time();
    // Input, recorded when asked.
    void act(const nlohmann::json& command);
    void tapOn(const std::string& path);
    void dragOnto(const std::string& from, const std::string& to);
    void wait(int frames);

    std::vector<int> board();
    int soldierPower(int soldier);
    void lookAndAct(LevelResult& row);
    bool mergeHighestPair();
    bool armSoldiers();
    void openBoxes();
    void countFallenWalls(LevelResult& row);

    engine::Driver& driver_;
    Skill skill_;
    std::mt19937_64 random_;
    InputLog* record_;
    engine::Handled listener_;  // owns the kill counter's channel listener
    int kills_ = 0;
    int taps_ = 0;
    int cells_ = 0;
    std::vector<bool> wallStanding_;
    nlohmann::json fieldPoint_;
};

}  // namespace autoplay
