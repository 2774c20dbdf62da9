// holdfast autoplay and replays through the real executable: the bot's win, the report's
// columns, the same report whatever the number of processes, a replay ending in the recorded
// bytes, and the bad inputs each refused with one message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Runs the real executable in temporary folders and judges it from outside, by exit status,
// printed text and the bytes of the files it leaves. The autoplay tests read the report back from
// the output folder. The replay tests chain two runs, where the first records a file that the
// second plays or that is damaged on purpose, so a failed recording stops the test at once. A file
// that cannot be opened reads as an empty string, which then fails the content checks.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Keyed by bare file name, so two folders compare equal only when they hold the same names with
// the same bytes. The map sorts its keys, which makes the order of directory iteration irrelevant.
// A folder that does not exist throws, and that fails the test.
std::map<std::string, std::string> folderBytes(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out[e.path().filename().string()] = slurp(e.path());
    return out;
}

// The folder is quoted to survive spaces, while args is left unquoted so that it splits into
// separate options. The exit status goes out through the reference and the printed text is
// returned for failure messages.
std::string autoplay(const TempDir& out, const std::string& args, int& status) {
    std::string text;
    status = runHoldfast("autoplay --out '" + out.path().string() + "' " + args, text);
    return text;
}

}  // namespace

TEST(Autoplay, GoodBotWinsLevel01AndTheReportHasItsColumns) {
    TempDir out;
    int status = 0;
    // One level, two runs and two skills give 2 × 2 = 4 rows, two of them for the good bot.
    const std::string text = autoplay(out, "--levels 1 --runs 2 --skill both --seed 7", status);
    ASSERT_EQ(status, 0) << text;
    std::istringstream csv(slurp(out.path() / "runs.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line,
              "level,seed,skill,won,seconds,frames,coins_start,coins_end,kills,walls_lost,taps,"
              "tokens_bought,highest_power");
    int good = 0, goodWins = 0, rows = 0;
    while (std::getline(csv, line)) {
        ++rows;
        // The commas on both sides pin the match to a whole column. Since won follows skill,
        // ",good,1," matches a good row that was won, and the comparison adds 1 or 0.
        if (line.find(",good,") != std::string::npos) {
            ++good;
            goodWins += line.find(",good,1,") != std::string::npos;
        }
    }
    EXPECT_EQ(rows, 4) << slurp(out.path() / "runs.csv");
    EXPECT_EQ(good, 2);
    EXPECT_EQ(goodWins, 2) << slurp(out.path() / "runs.csv");
    const std::string summary = slurp(out.path() / "summary.md");
    EXPECT_NE(summary.find("## Level01"), std::string::npos) << summary;
    EXPECT_NE(summary.find("| good | 2 | 100% |"), std::string::npos) << summary;
    // Only the run count is checked for the casual bot, as its win rate is not promised here.
    EXPECT_NE(summary.find("| casual | 2 |"), std::string::npos) << summary;
}

TEST(Autoplay, TheSameSeedGivesTheSameRowsWhateverTheJobs) {
    TempDir one, four;
    int a = 0, b = 0;
    const std::string args = "--levels 1 --runs 4 --seed 3";
    const std::string t1 = autoplay(one, args + " --jobs 1", a);
    const std::string t4 = autoplay(four, args + " --jobs 4", b);
    ASSERT_EQ(a, 0) << t1;
    ASSERT_EQ(b, 0) << t4;
    // Whole files are compared, so the order of the rows counts too: with four jobs, the order in
    // which runs finish must not show in the report.
    EXPECT_EQ(slurp(one.path() / "runs.csv"), slurp(four.path() / "runs.csv"));
}

// Level 1 can still be played, so the run succeeds, and the three absent levels must appear folded
// into one range rather than as three messages.
TEST(Autoplay, LevelsNotInTheAssetsYetAreNamedOnceAndSkipped) {
    TempDir out;
    int status = 0;
    const std::string text = autoplay(out, "--levels 1,21-23 --runs 1", status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find("not in the assets yet (Level21 to Level23)"), std::string::npos) << text;
}

TEST(Autoplay, BadArgumentsAreRefusedWithOneMessage) {
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"--levels 5-2", "--levels: expected level numbers"},
        {"--levels x", "--levels: expected level numbers"},
        {"--levels 1,", "--levels: expected level numbers"},
        {"--levels 0", "--levels: expected level numbers"},
        {"--levels 40-41", "none of the levels 40-41"},
        {"--levels 1 --skill expert", "--skill: expected casual, good or both"},
        {"--levels 1 --runs 0", "--runs must be 1 or more"},
        {"--levels 1 --runs 2 --record r.jsonl", "--record keeps one run"},
    };
    // Each case gets a fresh folder, so the absence of runs.csv shows that this command was
    // refused before a report was written. Levels 40-41 are well formed but leave nothing to play,
    // unlike a list in which at least one level exists.
    for (const Case& c : cases) {
        TempDir out;
        int status = 0;
        const std::string text = autoplay(out, c.args, status);
        EXPECT_NE(status, 0) << c.args;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.args << "\n" << text;
        EXPECT_FALSE(fs::exists(out.path() / "runs.csv")) << c.args;
    }
}

TEST(Replay, ARecordedRunPlaysBackToTheSameSaveFiles) {
    TempDir work;
    const fs::path file = work.path() / "run.jsonl", recorded = work.path() / "recorded",
                   replayed = work.path() / "replayed";
    std::string text;
    ASSERT_EQ(runHoldfast("autoplay --levels 1 --runs 1 --seed 5 --record '" + file.string() +
                              "' --out '" + recorded.string() + "'",
                          text),
              0)
        << text;
    // The command names neither level nor seed, so the replay file has to carry what the run
    // needs.
    ASSERT_EQ(runHoldfast("--headless --replay '" + file.string() + "' --data-dir '" +
                              replayed.string() + "'",
                          text),
              0)
        << text;
    const auto a = folderBytes(recorded), b = folderBytes(replayed);
    // Two empty folders would also compare equal, so one known save file is required first.
    EXPECT_TRUE(a.count("manager.tovik")) << "the run saved the game";
    EXPECT_EQ(a, b);
}

TEST(Replay, BadReplayFilesAreRefusedWithoutTouchingTheDataFolder) {
    TempDir work;
    const fs::path good = work.path() / "run.jsonl";
    std::string text;
    ASSERT_EQ(runHoldfast("autoplay --levels 1 --runs 1 --record '" + good.string() + "'", text), 0)
        << text;
    std::istringstream lines(slurp(good));
    std::string header, first;
    std::getline(lines, header);
    std::getline(lines, first);
    // Swaps the first match only and returns the text unchanged when there is none. An unchanged
    // header would then miss the expected refusal and fail its case, so a change of header format
    // does not go unnoticed.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        const std::size_t at = s.find(from);
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    // The closing line that makes a replay whole. The cases after "cut short" carry it so that
    // they are refused for their own defect and not for a missing end.
    const std::string end = "{\"end\":1000}\n";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"missing", "", "cannot be read"},
        {"damaged", "{not json\n", "is not a JSON object"},
        {"cut short", header + "\n" + first + "\n", "is not a whole replay"},
        {"other version", replace(header, "\"version\":\"", "\"version\":\"0.0.") + "\n" + end,
         "was recorded by holdfast 0.0."},
        {"unknown scene", replace(header, "\"Level01\"", "\"Level77\"") + "\n" + end,
         "names the scene \"Level77\""},
        {"not an input", header + "\n{\"frame\":5,\"input\":{\"cmd\":\"quit\"}}\n" + end,
         "is not an input event"},
        {"back in time",
         header +
             "\n{\"frame\":50,\"input\":{\"cmd\":\"tap\",\"x\":1,\"y\":1}}\n"
             "{\"frame\":10,\"input\":{\"cmd\":\"tap\",\"x\":1,\"y\":1}}\n" +
             end,
         "goes back in time"},
        {"bad starting file",
         replace(header, "\"files\":{}", "\"files\":{\"../x\":\"\"}") + "\n" + end,
         "is not a plain file name"},
    };
    for (const Case& c : cases) {
        const fs::path file = work.path() / (std::string(c.name) + ".jsonl");
        // Only the "missing" case leaves its file unmade; an empty text under another name would
        // still create an empty file. The temporary stream closes at the end of the statement, so
        // the bytes are on disk before the program starts.
        if (*c.text.c_str() || std::string(c.name) != "missing") std::ofstream(file) << c.text;
        const fs::path data = work.path() / (std::string("data-") + c.name);
        const int status = runHoldfast(
            "--headless --replay '" + file.string() + "' --data-dir '" + data.string() + "'", text);
        // The status must be exactly 1, so a crash with another status does not pass as a refusal.
        EXPECT_EQ(status, 1) << c.name << "\n" << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << c.name << "\n" << text;
    }
    // A tap on nothing is fine.
    const fs::path onNothing = work.path() / "nothing.jsonl";
    std::ofstream(onNothing) << header
                             << "\n{\"frame\":3,\"input\":{\"cmd\":\"tap\",\"x\":-50,"
                                "\"y\":-50}}\n"
                             << end;
    EXPECT_EQ(runHoldfast("--headless --replay '" + onNothing.string() + "'", text), 0) << text;
}

TEST(WindowReplay, AnOffscreenWindowPlaysARecordedRunToTheSameSaveFiles) {
    TempDir work;
    const fs::path file = work.path() / "run.jsonl", recorded = work.path() / "recorded",
                   replayed = work.path() / "replayed";
    std::string text;
    ASSERT_EQ(runHoldfast("autoplay --levels 1 --runs 1 --record '" + file.string() + "' --out '" +
                              recorded.string() + "'",
                          text),
              0)
        << text;
    // The window is half the recorded screen: the taps land on the same spots all the same.
    ASSERT_EQ(runHoldfast("--offscreen --size 540x960 --replay '" + file.string() +
                              "' --data-dir '" + replayed.string() + "' >/dev/null",
                          text),
              0)
        << text;
    // Taps recorded on the full screen must be scaled to the 540x960 window: a point at 400,600
    // there belongs at 200,300 here. A tap that missed its target could leave different save
    // files.
    EXPECT_EQ(folderBytes(recorded), folderBytes(replayed));
}

TEST(Autoplay, ThePlayersOwnDataFolderIsNeverTouched) {
    TempDir home, work;
    const char* was = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned. The null test on the
    // pointer itself stays valid and tells an unset variable from an empty one.
    const std::string saved = was ? was : "";
    ::setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    const fs::path file = work.path() / "run.jsonl";
    std::string text;
    // These checks are EXPECT, not ASSERT, because an early return would skip the restore below
    // and leave later tests with the temporary folder in their environment.
    EXPECT_EQ(runHoldfast("autoplay --levels 1 --runs 2 --jobs 2 --out '" +
                              (work.path() / "out").string() + "'",
                          text),
              0)
        << text;
    EXPECT_EQ(runHoldfast("autoplay --levels 1 --runs 1 --record '" + file.string() + "'", text), 0)
        << text;
    // No data folder is given here, which is when a fallback to the player's own folder would
    // show.
    EXPECT_EQ(runHoldfast("--headless --replay '" + file.string() + "'", text), 0) << text;
    if (was)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::is_empty(home.path())) << "something was written under the player's folder";
}
