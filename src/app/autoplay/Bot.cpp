#include "app/autoplay/Bot.h"

#include <algorithm>

#include "core/EnemyChannels.h"
#include "engine/driver/driver.h"

namespace autoplay {

using nlohmann::json;

namespace {

const std::string kBuy = "HUD/Shop/BuyButton0";
const std::string kGift = "HUD/Shop/GiftButton";
const std::string kWall = "HUD/Shop/WallButton";
const std::string kSoldierBuy = "HUD/SoldierButton";
const std::string kStart = "HUD/StartMenu/StartButton";
const std::string kNext = "HUD/WinPanel/NextLevelButton";
const std::string kRestart = "HUD/GameOverMenu/RestartButton";
const std::string kBoard = "BoardCanvas/Board";
const std::string kSoldiers = "BoardCanvas/Soldiers";
// wallStanding_ follows this list index by index.
const std::vector<std::string> kWalls = {"Battlefield/WoodWall", "Battlefield/StoneWall"};
constexpr int kSoldierCount = 3;
// A drag takes as long as a quick finger's; the board then settles before the next look.
constexpr int kDragFrames = 12;
// Also waited after a gift or a purchase, so that the next reading sees its effect.
constexpr int kSettleFrames = 20;

std::string cell(int i) {
    return kBoard + "/Cell[" + std::to_string(i) + "]";
}
// What board() reads in a cell holding a gift box, told apart from an empty cell (0).
constexpr int kBox = -1;

std::string soldier(int i) {
    return kSoldiers + "/Soldier" + std::to_string(i);
}

// How often each skill looks at the board and taps the field, in frames at 60 a second.
struct Pace {
    int look;        // frames between looks
    int lookSpread;  // plus up to this many, drawn
    int tap;         // frames between taps on the field during a wave
    int tapSpread;
    int merges;  // merges at most a look
    // One look in `awayOdds` (0: never) is followed by a spell of looking away, `away` plus up
    // to `awaySpread` frames more before the next look, without a tap.
    int awayOdds;
    int away;
    int awaySpread;
};
// The fire bar drains only after a second without a tap: a good player keeps it full with quick
// taps; a casual one taps at a third of that pace, looks at the board far less often and now and
// then looks away from the game for several seconds, when the bar runs down.
Pace paceOf(Skill skill) {
    return skill == Skill::Good ? Pace{20, 10, 6, 2, 6, 0, 0, 0}
                                : Pace{210, 150, 15, 10, 1, 3, 300, 420};
}

}  // namespace

Bot::Bot(engine::Driver& driver, Skill skill, std::uint64_t seed, InputLog* record)
    : driver_(driver), skill_(skill), random_(seed), record_(record) {
    // A walker's reward is credited only when it is killed: the count a player sees in coins.
    EnemyChannels::enemyMoneyEvent.add(listener_, [this] { ++kills_; });
}

// The listener captures this, so it has to leave the static channel before the bot is gone.
Bot::~Bot() {
    EnemyChannels::enemyMoneyEvent.removeOwner(&listener_);
}

// Throws unless the answer says ok, so callers can index the result directly. Questions that may
// fairly fail, such as coins, call the driver themselves.
json Bot::ask(const json& command) {
    json answer = driver_.handle(command);
    if (answer.value("ok", false) != true)
        throw engine::DriverError(command.dump() + ": " + answer.value("error", std::string()));
    return answer;
}

// Reads go straight to the driver's read-only questions: the same answers as `get` and `find`,
// without a JSON command built and taken apart for each of the many a look takes.
json Bot::get(const std::string& path, const char* component, const char* field) {
    std::string error;
    try {
        return driver_.field(path, component, field);
    } catch (const engine::DriverError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = std::string("exception: ") + e.what();
    }
    const json command = {
        {"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}};
    throw engine::DriverError(command.dump() + ": get: " + error);
}

bool Bot::shown(const std::string& path) {
    return driver_.showsObjectAt(path);
}

// The shown test comes first because get throws when the driver refuses the question.
bool Bot::pressable(const std::string& button) {
    return shown(button) && get(button, "Button", "interactable") == true;
}

double Bot::coins() {
    json value;
    try {
        value = driver_.field("GameManager/Coins", "Resource", "totalAmount");
    } catch (const std::exception&) {
        return 0.0;
    }
    return value.get<double>();
}

std::int64_t Bot::frame() {
    return driver_.clock()["frame"].get<std::int64_t>();
}
double Bot::time() {
    return driver_.clock()["time"].get<double>();
}

void Bot::act(const json& command) {
    // Stored before the command is sent, as the command may run frames itself and the record needs
    // the frame at which the input began.
    if (record_) record_->push_back({frame(), command});
    // Drags count as taps too.
    ++taps_;
    ask(command);
}

void Bot::tapOn(const std::string& path) {
    const json at = ask({{"cmd", "screen"}, {"path", path}});
    act({{"cmd", "tap"}, {"x", at["x"]}, {"y", at["y"]}});
}

void Bot::dragOnto(const std::string& from, const std::string& to) {
    const json a = ask({{"cmd", "screen"}, {"path", from}});
    const json b = ask({{"cmd", "screen"}, {"path", to}});
    act({{"cmd", "drag"},
         {"from", json::array({a["x"], a["y"]})},
         {"to", json::array({b["x"], b["y"]})},
         {"frames", kDragFrames}});
    wait(kSettleFrames);
}

// Zero or less is skipped; playLevel relies on this when a tap has already used up its gap.
void Bot::wait(int frames) {
    if (frames > 0) ask({{"cmd", "frames"}, {"n", frames}});
}

std::string Bot::currentScene() {
    const json scenes = ask({{"cmd", "scene"}})["scenes"];
    return scenes.empty() ? std::string() : scenes.back().get<std::string>();
}

std::vector<int> Bot::board() {
    std::vector<int> out;
    for (int i = 0; i < cells_; ++i) {
        const json e = get(cell(i), "GridCell", "cellElement");
        const int power =
            e.is_string() ? get(e.get<std::string>(), "CellElementController", "power").get<int>()
                          : 0;
        out.push_back(e.is_string() && power == 0 ? kBox : power);
    }
    return out;
}

int Bot::soldierPower(int s) {
    return get(soldier(s), "Soldier", "power").get<int>();
}

bool Bot::mergeHighestPair() {
    const std::vector<int> b = board();
    int best = 0, from = -1, to = -1;
    // Starting best at 0 keeps empty cells from pairing, and the strict comparison keeps the first
    // of equal pairs. For 2, 4, 2, 4, 4 the token in cell 3 is dragged onto cell 1.
    for (int i = 0; i < cells_; ++i)
        for (int j = i + 1; j < cells_; ++j)
            if (b[i] > best && b[i] == b[j]) best = b[i], to = i, from = j;
    if (from < 0) return false;
    dragOnto(cell(from), cell(to));
    return true;
}

bool Bot::armSoldiers() {
    for (int s = 0; s < kSoldierCount; ++s) {
        if (!shown(soldier(s))) continue;
        const std::vector<int> b = board();
        const int power = soldierPower(s);
        // The strongest token for an empty hand; an equal one to merge in for an armed one.
        int pick = -1;
        for (int i = 0; i < cells_; ++i) {
            if (b[i] <= 0) continue;
            if (power == 0 ? (pick < 0 || b[i] > b[pick]) : b[i] == power) pick = i;
        }
        if (pick < 0) continue;
        dragOnto(cell(pick), soldier(s) + "/Cell");
        if (soldierPower(s) != power) return true;
    }
    return false;
}

void Bot::openBoxes() {
    const std::vector<int> b = board();
    for (int i = 0; i < cells_; ++i)
        if (b[i] == kBox) tapOn(cell(i)), wait(kSettleFrames);
}

void Bot::countFallenWalls(LevelResult& row) {
    for (std::size_t w = 0; w < kWalls.size(); ++w) {
        const bool standing =
            shown(kWalls[w]) && get(kWalls[w], "Wall", "health").get<double>() > 0;
        // Only a change from standing to fallen counts, so a wall never built is no loss, while
        // one rebuilt and lost again counts twice.
        if (wallStanding_[w] && !standing) ++row.wallsLost;
        wallStanding_[w] = standing;
    }
}

void Bot::lookAndAct(LevelResult& row) {
    if (pressable(kGift)) tapOn(kGift), wait(kSettleFrames);
    openBoxes();
    // A purchase shows as the drop in coins across its tap.
    auto buy = [&](const std::string& button) {
        const double before = coins();
        tapOn(button);
        wait(kSettleFrames);
        row.coinsSpent += std::max(0.0, before - coins());
    };
    if (pressable(kSoldierBuy)) buy(kSoldierBuy);
    if (pressable(kWall)) buy(kWall);
    for (std::vector<int> b = board(); pressable(kBuy) && std::count(b.begin(), b.end(), 0) > 0;
         b = board()) {
        buy(kBuy);
        const std::vector<int> after = board();
        if (std::count(after.begin(), after.end(), 0) < std::count(b.begin(), b.end(), 0))
            ++row.tokensBought;
        else
            break;  // the shop took nothing: do not spin on a button that does not sell
    }
    // A few moves a look: a slow player does not clear the whole board at once.
    for (int moves = paceOf(skill_).merges; moves > 0; --moves)
        if (!mergeHighestPair()) break;
    armSoldiers();
    for (int v : board()) row.highestPower = std::max(row.highestPower, v);
    for (int s = 0; s < kSoldierCount; ++s)
        if (shown(soldier(s))) row.highestPower = std::max(row.highestPower, soldierPower(s));
}

LevelResult Bot::playLevel(double limit) {
    LevelResult row;
    row.skill = skill_;
    wallStanding_.assign(kWalls.size(), false);
    const std::int64_t frame0 = frame();
    const double time0 = time();
    const int kills0 = kills_;
    const int taps0 = taps_;
    row.coinsStart = coins();
    fieldPoint_ = json::array({270, 250});
    if (const json lane = driver_.handle({{"cmd", "screen"}, {"path", "Battlefield/Lane"}});
        lane.value("ok", false))
        fieldPoint_ = json::array({lane["x"], lane["y"]});

    const Pace pace = paceOf(skill_);
    auto draw = [this](int spread) {
        return spread > 0 ? static_cast<int>(random_() % static_cast<std::uint64_t>(spread + 1))
                          : 0;
    };
    // The level fades in before a player reacts.
    wait(60 + draw(pace.lookSpread));
    // The board lays its cells out once the level runs.
    const json tree = ask({{"cmd", "tree"}, {"path", kBoard}})["tree"];
    cells_ = 0;
    for (const json& child : tree["children"]) cells_ += child["name"] == "Cell" ? 1 : 0;
    bool started = false;
    while (time() - time0 < limit) {
        countFallenWalls(row);
        if (shown("HUD/WinPanel")) {
            row.won = true;
            break;
        }
        if (shown("HUD/GameOverMenu")) break;
        lookAndAct(row);
        if (!started && shown(kStart)) {
            tapOn(kStart);
            started = true;
        }
        int untilLook = pace.look + draw(pace.lookSpread);
        if (pace.awayOdds > 0 && random_() % static_cast<std::uint64_t>(pace.awayOdds) == 0) {
            wait(pace.away + draw(pace.awaySpread));
            continue;
        }
        if (!started) {
            wait(untilLook);
            continue;
        }
        while (untilLook > 0) {
            const int gap = std::min(untilLook, pace.tap + draw(pace.tapSpread));
            act({{"cmd", "tap"}, {"x", fieldPoint_[0]}, {"y", fieldPoint_[1]}});
            wait(gap - 2);  // a tap runs two frames itself
            untilLook -= gap;
        }
    }
    row.taps = taps_ - taps0;
    row.kills = kills_ - kills0;
    row.coinsEnd = coins();
    row.frames = frame() - frame0;
    row.seconds = time() - time0;
    return row;
}

std::string Bot::continueToNextScene() {
    const std::string was = currentScene();
    bool toNext = false;
    // Up to 60 rounds of 10 frames, 600 in all besides those the taps take.
    for (int chunk = 0; chunk < 60; ++chunk) {
        if (pressable(kNext)) {
            tapOn(kNext);
            toNext = true;
        } else if (pressable(kRestart)) {
            tapOn(kRestart);
        }
        wait(10);
        const std::string now = currentScene();
        // The win panel goes as the fade-out begins, a second before the next level is there.
        const bool panelsGone = !shown("HUD/WinPanel") && !shown("HUD/GameOverMenu");
        // A restart may load the same scene, so its name cannot show it and the vanished panels
        // must. After the next-level button, only a new name will do.
        if (now != was || (panelsGone && !toNext)) {
            wait(2);
            return now;
        }
    }
    return {};
}

}  // namespace autoplay
