// lane_stress: the lane workload on the engine and straight on the physics library, side by side.
// Each loop runs in a child process of its own, so that its peak memory is its own; each prints
// one line of JSON.
//
//   lane_stress [--walkers 250,1000,4000] [--projectiles P] [--frames 3000] [--warmup 250]
//               [--seed 1] [--loop both|engine|direct] [--check] [--check-no-alloc] [--visuals]
//   lane_stress --level [--assets DIR] [--frames 600] [--warmup 600]  (the game's own level)
//
// --check: exit with 1 unless every loop run has fired and killed.
// --check-no-alloc: exit with 1 if a measured frame of any run called operator new (for --level:
// a frame that made no new object; its spawns make walkers, which allocates).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "alloc_counter.h"
#include "direct_lane.h"
#include "engine_lane.h"
#include "level_run.h"

namespace {

struct Verdict {
    bool fired = false;  // shots and kills above zero
    bool noAlloc = false;
};

// Runs `run` in a child and hears what it found.
template <class Run>
Verdict inChild(Run&& run) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        close(fds[0]);
        const LaneResult r = run();
        const std::string line = toJson(r) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        const char found[2] = {r.kills > 0 && r.shots > 0,
                               r.allocsPerFrame == 0 || (r.loop == "level" && r.steadyFrames > 0 &&
                                                         r.steadyAllocsPerFrame == 0)};
        (void)!write(fds[1], found, 2);
        _exit(0);
    }
    close(fds[1]);
    char found[2] = {0, 0};
    const bool got = read(fds[0], found, 2) == 2;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool clean = got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {clean && found[0], clean && found[1]};
}

}  // namespace

int main(int argc, char** argv) {
    alloc_counter::countBullet();
    CLI::App app{"The lane workload on the engine and on the physics library alone"};
    std::vector<int> sizes{250, 1000, 4000, 8000, 16000};
    LaneSettings s;
    std::string loop = "both";
    bool check = false, checkNoAlloc = false;
    app.add_option("--walkers", sizes, "Walker counts to run, one run of each loop per count")
        ->delimiter(',')
        ->check(CLI::Range(0, 1000000));
    app.add_option("--projectiles", s.projectiles, "Shots in flight at most (default: N / 2)")
        ->check(CLI::Range(0, 1000000));
    app.add_option("--frames", s.frames, "Measured frames")->check(CLI::Range(1, 10000000));
    app.add_option("--warmup", s.warmup, "Frames run before measuring")
        ->check(CLI::Range(0, 10000000));
    app.add_option("--seed", s.seed, "Seed of the run's random generator");
    app.add_option("--loop", loop, "Which loops to run")
        ->check(CLI::IsMember({"both", "engine", "direct"}));
    app.add_flag("--check", check, "Fail unless every run fired and killed");
    app.add_flag("--check-no-alloc", checkNoAlloc, "Fail if a measured frame allocated");
    app.add_flag("--visuals", s.visuals, "Give the engine loop's objects their meshes");
    bool level = false;
    LevelSettings ls;
    app.add_flag("--level", level, "Measure a wave of the game's level instead of the lane");
    app.add_option("--assets", ls.assets, "The game's assets folder, for --level");
    CLI11_PARSE(app, argc, argv);

    if (level) {
        if (app.count("--frames")) ls.frames = s.frames;
        if (app.count("--warmup")) ls.warmup = s.warmup;
        ls.seed = s.seed;
        const Verdict v = inChild([&] { return runLevel(ls); });
        if (checkNoAlloc && !v.noAlloc) {
            std::fprintf(stderr, "lane_stress: a measured frame of the level allocated\n");
            return 1;
        }
        return 0;
    }

    bool fired = true, noAlloc = true;
    auto take = [&](const Verdict& v) {
        fired = fired && v.fired;
        noAlloc = noAlloc && v.noAlloc;
    };
    for (int n : sizes) {
        LaneSettings run = s;
        run.walkers = n;
        if (loop != "direct") take(inChild([&] { return runEngineLane(run); }));
        if (loop != "engine") take(inChild([&] { return runDirectLane(run); }));
    }
    if (check && !fired) {
        std::fprintf(stderr, "lane_stress: a run fired no shot or killed no walker\n");
        return 1;
    }
    if (checkNoAlloc && !noAlloc) {
        std::fprintf(stderr, "lane_stress: a measured frame allocated\n");
        return 1;
    }
    return 0;
}
