// The real game over the driver: a fresh start, a won test level, the manager file it writes read
// by the standard binary formatter (Mono), and the next run loading it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Runs the game as a child process through JSON commands and checks what one run leaves behind for
// the next. Args points each process at the flow fixture scenes and a data directory, and the
// small helpers wrap single queries and checks. Commands go strictly in turn, because the state a
// test checks is the one reached by the frames or seconds advanced before it. The data directory
// is the shared state: in the first test two processes use it one after the other, and the first
// has exited before its files are read.
const std::string kAssets = std::string(HOLDFAST_FIXTURES_DIR) + "/scenes/flow";

// Each test declares its TempDir before the process, so C++ destroys the process object first and
// the directory outlives it.
std::vector<std::string> Args(const TempDir& data) {
    return {"--headless", "--driver", "--assets", kAssets, "--data-dir", data.path().string()};
}

// Stays json, so a value of another type fails the comparison with a literal instead of throwing
// in a conversion.
json Text(DriverProcess& d, const std::string& path) {
    return d.send(
        {{"cmd", "get"}, {"path", path}, {"component", "Text"}, {"field", "text"}})["value"];
}
// The implicit conversion to bool throws when the answer holds no boolean there, so an
// EXPECT_FALSE cannot pass on an absent value.
bool Active(DriverProcess& d, const std::string& path) {
    return d.send({{"cmd", "tree"}, {"path", path}})["tree"]["active"];
}
::testing::AssertionResult LogHas(DriverProcess& d, const std::string& level,
                                  const std::string& needle) {
    // Level and needle must match in the same line. Both outcomes carry the whole log, because
    // EXPECT_FALSE prints the success message when a line is found against expectation.
    const json log = d.send({{"cmd", "log"}});
    for (const json& line : log["lines"])
        if (line["level"] == level &&
            line["text"].get<std::string>().find(needle) != std::string::npos)
            return ::testing::AssertionSuccess() << log.dump();
    return ::testing::AssertionFailure() << log.dump();
}
// ASSERT_TRUE leaves only this function: a refused command marks the test failed, but the test
// itself goes on with its next command.
void Ok(const json& answer) {
    ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
}

// `mono NrbfReference.exe read FILE`, compiled once; empty when Mono is not installed.
std::string ReadWithMono(const fs::path& file, const fs::path& work) {
    // Both the compiler and the runtime must be found; the shell's status is nonzero when either
    // is absent.
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
        return {};
    const fs::path source =
        fs::path(HOLDFAST_FIXTURES_DIR).parent_path() / "mono" / "NrbfReference.cs";
    const fs::path exe = work / "NrbfReference.exe";
    const std::string compile =
        "mcs -nologo -out:'" + exe.string() + "' '" + source.string() + "' >/dev/null 2>&1";
    // This text is not empty, so the caller compares it and fails instead of taking Mono as
    // absent.
    if (std::system(compile.c_str()) != 0) return "mcs failed";
    std::string output;
    // Standard error joins the output, so an exception in the reader shows up in the compared
    // string.
    const std::string cmd = "mono '" + exe.string() + "' read '" + file.string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char chunk[4096];
    // Appends by count, since fread puts no terminating zero after the bytes; a read of zero bytes
    // ends the loop.
    for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, p)) > 0;) output.append(chunk, n);
    pclose(p);
    return output;
}

TEST(FlowDriver, WinningATestLevelSavesAFileTheStandardReaderTakesAndTheNextRunLoadsIt) {
    TempDir data;
    {
        DriverProcess d(Args(data));
        Ok(d.send({{"cmd", "frames"}, {"n", 3}}));
        EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::array({"FlowLevel1"}));
        EXPECT_TRUE(LogHas(d, "warning",
                           "Save file not found in" + data.path().string() + "/manager.tovik"));
        EXPECT_EQ(Text(d, "HUD/LevelLabel"), "Level 1");
        EXPECT_EQ(Text(d, "HUD/CoinLabel"), "100");
        EXPECT_EQ(Text(d, "HUD/GemLabel"), "3");

        Ok(d.send({{"cmd", "click"}, {"path", "HUD/StartMenu/StartButton"}}));
        Ok(d.send({{"cmd", "frames"}, {"n", 1}}));
        EXPECT_FALSE(Active(d, "HUD/StartMenu"));
        EXPECT_TRUE(Active(d, "HUD/InGameMenu"));
        // The stand-in for the last enemy's death: the win sequence's own entry.
        Ok(d.send({{"cmd", "call"},
                   {"path", "Finish"},
                   {"component", "FinishLevel"},
                   {"op", "LevelEnd"}}));
        // A quarter of a second of game time lets the win sequence swap the in-game menu for the
        // win panel.
        Ok(d.send({{"cmd", "seconds"}, {"s", 0.25}}));
        EXPECT_FALSE(Active(d, "HUD/InGameMenu"));
        EXPECT_TRUE(Active(d, "HUD/WinPanel"));

        Ok(d.send({{"cmd", "click"}, {"path", "HUD/WinPanel/NextLevelButton"}}));
        Ok(d.send({{"cmd", "seconds"}, {"s", 1.2}}));
        EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::array({"FlowLevel2"}));
        EXPECT_EQ(Text(d, "HUD/LevelLabel"), "Level 2");
        // 100 at the start and 50 more since the win; nothing was bought in between.
        EXPECT_EQ(Text(d, "HUD/CoinLabel"), "150");
        const json file = d.send({{"cmd", "file"}, {"name", "manager.tovik"}});
        EXPECT_TRUE(file["exists"].get<bool>());
        Ok(d.send({{"cmd", "quit"}}));
        // Waiting for the exit comes before the files are opened below, so they are read after the
        // process has finished with them.
        EXPECT_EQ(d.wait(), 0);
    }

    // Analytics lines of the run: initialised, and the first level completed.
    std::ifstream lines(data.path() / "analytics.jsonl");
    // One matching line anywhere is enough, and a file that cannot be opened leaves this false.
    // Each line must be valid JSON, or parse throws. The event is tested first because [] on a
    // const json must not be given a missing key, and && then keeps the other lookups to
    // progression lines.
    bool completed = false;
    for (std::string line; std::getline(lines, line);) {
        const json e = json::parse(line);
        completed |=
            e["event"] == "progression" && e["status"] == "complete" && e["level"] == "FlowLevel1";
    }
    EXPECT_TRUE(completed);

    const std::string printed = ReadWithMono(data.path() / "manager.tovik", data.path());
    if (printed.empty()) {
        std::cout << "[ NOTE ] Mono is not installed: the standard reader's check is skipped\n";
    } else {
        // level "FlowLevel2" as UTF-8 hex; 150 and the prices 10, 25 as float bits.
        EXPECT_EQ(printed,
                  "PlayerData\nlevel=466c6f774c6576656c32\nresource=43160000\nplayCounter=2\n"
                  "progressStartLevel=1\nprogressEndLevel=1\nprices=2 2 0 : 41200000,41c80000\n");
    }

    // The same data directory and arguments as before, so starting in FlowLevel2 instead of
    // FlowLevel1 can only come from what the first run saved.
    DriverProcess again(Args(data));
    Ok(again.send({{"cmd", "frames"}, {"n", 3}}));
    EXPECT_EQ(again.send({{"cmd", "scene"}})["scenes"], json::array({"FlowLevel2"}));
    EXPECT_EQ(Text(again, "HUD/LevelLabel"), "Level 2");
    EXPECT_EQ(Text(again, "HUD/CoinLabel"), "150");
    EXPECT_EQ(Text(again, "HUD/GemLabel"), "3");
    EXPECT_FALSE(LogHas(again, "warning", "Save file not found"));
    // The same 2 that the file holds: loading the save does not raise the counter.
    EXPECT_EQ(again.send({{"cmd", "get"},
                          {"path", "GameState"},
                          {"component", "GameManager"},
                          {"field", "playCounter"}})["value"],
              2);
    Ok(again.send({{"cmd", "quit"}}));
}

TEST(FlowDriver, ARestartSavesAndReloadsTheSameLevel) {
    TempDir data;
    DriverProcess d(Args(data));
    Ok(d.send({{"cmd", "frames"}, {"n", 3}}));
    // 100 plus 2.5 makes 102.5, so the label must keep the fraction.
    Ok(d.send({{"cmd", "call"},
               {"path", "CoinCounter"},
               {"component", "CoinsManager"},
               {"op", "AddCoins"},
               {"arg", 2.5}}));
    EXPECT_EQ(Text(d, "HUD/CoinLabel"), "102.5");
    Ok(d.send({{"cmd", "call"}, {"path", "HUD"}, {"component", "UIManager"}, {"op", "GameOver"}}));
    EXPECT_TRUE(Active(d, "HUD/GameOverMenu"));
    Ok(d.send({{"cmd", "click"}, {"path", "HUD/GameOverMenu/RestartButton"}}));
    Ok(d.send({{"cmd", "frames"}, {"n", 2}}));
    EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::array({"FlowLevel1"}));
    EXPECT_FALSE(Active(d, "HUD/GameOverMenu"));
    EXPECT_EQ(Text(d, "HUD/LevelLabel"), "Level 1");
    // If the restart dropped the added coins, the label would be back at the starting 100.
    EXPECT_EQ(Text(d, "HUD/CoinLabel"), "102.5");
    EXPECT_TRUE(d.send({{"cmd", "file"}, {"name", "manager.tovik"}})["exists"].get<bool>());
    Ok(d.send({{"cmd", "quit"}}));
}

}  // namespace
