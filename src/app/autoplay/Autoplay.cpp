/*
 * Checks the options, turns them into one job per skill and seed, and plays each job in a forked
 * child. The processes share no memory after the fork, so a child hands its rows back as a JSON
 * file in a work folder under the output folder, and its exit status says whether that file was
 * written. The parent keeps a bounded number of children alive, then reads the files in job order,
 * sorts the rows and writes the report. A recording takes a shorter path: one campaign in this
 * process, with no work folder or report.
 */
#include "app/autoplay/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "app/autoplay/Campaign.h"
#include "app/autoplay/DataFiles.h"
#include "app/autoplay/LevelRange.h"
#include "app/autoplay/Replay.h"
#include "app/autoplay/Report.h"
#include "app/world_setup.h"

// POSIX leaves this declaration to the program; drawPlot passes it on so that python inherits the
// environment.
extern char** environ;

namespace autoplay {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct RunJob {
    // Equals the job's position in the jobs list, names its result file and identifies the run in
    // messages.
    int index = 0;
    std::uint64_t seed = 0;
    Skill skill = Skill::Good;
};

// The keys must stay in step with rowFrom, which reads every one of them back in the parent.
json rowJson(const LevelResult& r) {
    return {{"level", r.level},
            {"seed", r.seed},
            {"skill", skillName(r.skill)},
            {"won", r.won},
            {"seconds", r.seconds},
            {"frames", r.frames},
            {"coinsStart", r.coinsStart},
            {"coinsEnd", r.coinsEnd},
            {"coinsSpent", r.coinsSpent},
            {"kills", r.kills},
            {"wallsLost", r.wallsLost},
            {"taps", r.taps},
            {"tokensBought", r.tokensBought},
            {"highestPower", r.highestPower}};
}
// A missing key or a value of the wrong type throws json::exception, which runAutoplay catches to
// count the run as failed.
LevelResult rowFrom(const json& j) {
    LevelResult r;
    r.level = j.at("level");
    r.seed = j.at("seed");
    // Text other than "good" reads as Casual, so a further skill would need its own case here.
    r.skill = j.at("skill") == "good" ? Skill::Good : Skill::Casual;
    r.won = j.at("won");
    r.seconds = j.at("seconds");
    r.frames = j.at("frames");
    r.coinsStart = j.at("coinsStart");
    r.coinsEnd = j.at("coinsEnd");
    r.coinsSpent = j.at("coinsSpent");
    r.kills = j.at("kills");
    r.wallsLost = j.at("wallsLost");
    r.taps = j.at("taps");
    r.tokensBought = j.at("tokensBought");
    r.highestPower = j.at("highestPower");
    return r;
}

// Flushing before the test matters: a full disk may show only when the buffered text is really
// written out.
bool writeText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

// levels must not be empty, since back() is taken. The data folder is left for the caller to set,
// as runChild does.
CampaignPlan planFor(const AutoplayOptions& o, const std::vector<int>& levels, const RunJob& job) {
    CampaignPlan plan;
    plan.assets = assetsFolder(o.assets);
    plan.seed = job.seed;
    plan.skill = job.skill;
    plan.report = std::set<int>(levels.begin(), levels.end());
    plan.lastLevel = levels.back();
    plan.levelLimit = o.limit;
    return plan;
}

// The child's whole life: one run over a scratch data folder, its rows to `result`.
int runChild(const AutoplayOptions& o, const std::vector<int>& levels, const RunJob& job,
             const fs::path& result) {
    // An exception must not travel out of the child: it would unwind into runAutoplay's caller and
    // carry on there as a second copy of the parent.
    try {
        CampaignPlan plan = planFor(o, levels, job);
        plan.dataFolder = makeScratchFolder("holdfast-autoplay-");
        const CampaignResult played = playCampaign(plan, nullptr);
        std::error_code ec;
        // The error_code overload does not throw on a file system error, so a folder that cannot
        // be cleared does not cost the run its rows.
        fs::remove_all(plan.dataFolder, ec);
        json out = {{"rows", json::array()}, {"stopped", played.stopped}};
        for (const LevelResult& r : played.rows) out["rows"].push_back(rowJson(r));
        return writeText(result, out.dump()) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "autoplay: run %d: %s\n", job.index, e.what());
        return 1;
    }
}

// On a terminal the carriage return redraws one line in place; into a log each finished run gets
// its own line. With 3 of 8 runs done the bar shows 3 * 30 / 8 = 11 marks, and a total of 0 shows
// it full without dividing.
void showProgress(int done, int total) {
    if (::isatty(STDERR_FILENO)) {
        constexpr int kWidth = 30;
        const int filled = total ? done * kWidth / total : kWidth;
        std::fprintf(stderr, "\r[%s%s] %d/%d runs", std::string(filled, '#').c_str(),
                     std::string(kWidth - filled, ' ').c_str(), done, total);
        if (done == total) std::fprintf(stderr, "\n");
    } else {
        std::fprintf(stderr, "autoplay: %d of %d runs done\n", done, total);
    }
}

// Draws balance.png with the plotting script; a missing python or matplotlib only warns.
void drawPlot(const fs::path& out) {
    const fs::path script =
        fs::path(HOLDFAST_ASSETS_DIR).parent_path() / "tools" / "plot_balance.py";
    // Named strings, because argv holds bare pointers into them that must stay valid through the
    // spawn.
    const std::string csv = (out / "runs.csv").string(), png = (out / "balance.png").string();
    std::string s = script.string();
    char* argv[] = {const_cast<char*>("python3"), s.data(), const_cast<char*>(csv.c_str()),
                    const_cast<char*>(png.c_str()), nullptr};
    pid_t pid = 0;
    int status = 0;
    // Debian's own python first: it is the one the set-up gives matplotlib.
    const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // The order of the tests counts: pid is waited for only after a successful spawn, and status
    // is read only after a successful wait.
    if (::posix_spawnp(&pid, python, nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr,
                     "autoplay: balance.png was not drawn (%s needs python3 with matplotlib: "
                     "tools/setup.sh installs it)\n",
                     script.string().c_str());
}

}  // namespace

// Answers 2 for options it rejects and 1 when a run or the report fails; with a recording, the
// answer is that of recordCampaign.
int runAutoplay(const AutoplayOptions& o) {
    std::vector<int> wanted;
    std::string error;
    if (!parseLevelRange(o.levels, wanted, error)) {
        std::fprintf(stderr, "holdfast autoplay: --levels: %s\n", error.c_str());
        return 2;
    }
    std::vector<Skill> skills;
    if (o.skill == "good" || o.skill == "both") skills.push_back(Skill::Good);
    // Inserted at the front, so "both" gives casual first and then good.
    if (o.skill == "casual" || o.skill == "both") skills.insert(skills.begin(), Skill::Casual);
    if (skills.empty()) {
        std::fprintf(stderr,
                     "holdfast autoplay: --skill: expected casual, good or both, not \"%s\"\n",
                     o.skill.c_str());
        return 2;
    }
    if (o.runs < 1 || o.jobs < 1 || o.jobs > 64) {
        std::fprintf(stderr, "holdfast autoplay: --runs must be 1 or more and --jobs 1 to 64\n");
        return 2;
    }
    // Written as a negated range so that NaN is refused too: every comparison with it is false.
    if (!(o.limit > 0 && o.limit <= 36000)) {
        std::fprintf(stderr,
                     "holdfast autoplay: --limit: expected seconds above 0, at most 36000\n");
        return 2;
    }
    const fs::path assets = assetsFolder(o.assets);
    const std::vector<int> present = levelsPresent(assets);
    std::vector<int> levels, missing;
    // The binary search relies on present being in ascending order. Levels not found are reported
    // below, and the rest are still played.
    for (int l : wanted)
        (std::binary_search(present.begin(), present.end(), l) ? levels : missing).push_back(l);
    if (levels.empty()) {
        std::fprintf(stderr,
                     "holdfast autoplay: none of the levels %s is in %s (it holds %zu levels)\n",
                     o.levels.c_str(), (assets / "scenes").string().c_str(), present.size());
        return 2;
    }
    if (!missing.empty())
        std::fprintf(stderr,
                     "holdfast autoplay: %zu of the levels asked for are not in the assets "
                     "yet (%s to %s); playing the other %zu\n",
                     missing.size(), levelScene(missing.front()).c_str(),
                     levelScene(missing.back()).c_str(), levels.size());
    if (!o.record.empty()) {
        if (o.runs != 1 || skills.size() != 1) {
            std::fprintf(stderr,
                         "holdfast autoplay: --record keeps one run: give --runs 1 and "
                         "one --skill\n");
            return 2;
        }
        // The recorded run uses the base seed unchanged, as the first run of an ordinary batch
        // does.
        CampaignPlan plan = planFor(o, levels, {0, o.seed, skills.front()});
        return recordCampaign(plan, o.record, o.out);
    }
    if (o.out.empty()) {
        std::fprintf(stderr, "holdfast autoplay: --out: the folder for the report is needed\n");
        return 2;
    }
    std::error_code ec;
    const fs::path out = o.out, work = out / ".runs";
    fs::create_directories(work, ec);
    if (ec) {
        std::fprintf(stderr, "holdfast autoplay: cannot make %s: %s\n", work.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    // With both skills, 3 runs and seed 5, jobs 0 to 2 are casual with seeds 5, 6 and 7, and jobs
    // 3 to 5 are good with the same seeds, so the skills are compared on equal draws.
    std::vector<RunJob> jobs;
    for (Skill skill : skills)
        for (int r = 0; r < o.runs; ++r)
            jobs.push_back(
                {static_cast<int>(jobs.size()), o.seed + static_cast<std::uint64_t>(r), skill});

    // One world per process: a child per run, at most --jobs at once.
    std::fflush(nullptr);
    // Children not yet reaped, by process id; the size is what the job limit is held against.
    std::map<pid_t, int> running;
    std::size_t next = 0;
    int done = 0, failed = 0;
    auto resultFile = [&](int i) { return work / ("run-" + std::to_string(i) + ".json"); };
    while (next < jobs.size() || !running.empty()) {
        // Fills the free places first, then blocks below until a child ends and frees one.
        while (next < jobs.size() && static_cast<int>(running.size()) < o.jobs) {
            const pid_t pid = ::fork();
            // _exit ends the child without running the exit handlers or flushing the stdio buffers
            // it copied from the parent.
            if (pid == 0) ::_exit(runChild(o, levels, jobs[next], resultFile(jobs[next].index)));
            if (pid < 0) {
                std::fprintf(stderr, "holdfast autoplay: cannot start a run process\n");
                return 1;
            }
            running[pid] = static_cast<int>(next++);
        }
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        // Waiting for -1 can also return a child that was not started by this loop; it must not
        // count as a run.
        if (!running.erase(pid)) continue;
        // A child killed by a signal has no exit status, so WIFEXITED is tested before the status
        // is read.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        showProgress(++done, static_cast<int>(jobs.size()));
    }

    std::vector<LevelResult> rows;
    std::map<std::string, int> stops;
    for (const RunJob& job : jobs) {
        std::ifstream in(resultFile(job.index));
        // With exceptions off, a missing or cut-short file gives a discarded value instead of a
        // throw.
        const json result = json::parse(in, nullptr, false);
        if (result.is_discarded()) continue;  // the run failed and was counted so
        try {
            for (const json& r : result.at("rows")) rows.push_back(rowFrom(r));
        } catch (const json::exception& e) {
            std::fprintf(stderr, "holdfast autoplay: run %d left a damaged result: %s\n", job.index,
                         e.what());
            ++failed;
            continue;
        }
        // Runs that stopped early still give their rows; equal reasons are tallied into one
        // message each.
        if (const std::string why = result.value("stopped", ""); !why.empty()) ++stops[why];
    }
    fs::remove_all(work, ec);
    // Rows by level, then skill, then seed: the same file whatever order the runs ended in.
    std::stable_sort(rows.begin(), rows.end(), [](const LevelResult& a, const LevelResult& b) {
        // Skills compare in the order of the enum's values. Rows equal in all three keys keep
        // their job order, because the sort is stable.
        if (a.level != b.level) return a.level < b.level;
        if (a.skill != b.skill) return a.skill < b.skill;
        return a.seed < b.seed;
    });
    if (!writeText(out / "runs.csv", runsCsv(rows)) ||
        !writeText(out / "summary.md", summaryMarkdown(rows))) {
        std::fprintf(stderr, "holdfast autoplay: cannot write the report in %s\n",
                     out.string().c_str());
        return 1;
    }
    // The plot is an extra: its failure does not change the exit status.
    drawPlot(out);
    for (const auto& [why, count] : stops)
        std::fprintf(stderr, "holdfast autoplay: %d run(s) ended early: %s\n", count, why.c_str());
    // Checked only after the report is out, so the rows of the runs that succeeded are kept even
    // when the status is 1.
    if (failed) {
        std::fprintf(stderr, "holdfast autoplay: %d of %zu runs failed\n", failed, jobs.size());
        return 1;
    }
    std::printf("holdfast autoplay: %zu rows in %s\n", rows.size(),
                (out / "runs.csv").string().c_str());
    return 0;
}

}  // namespace autoplay
