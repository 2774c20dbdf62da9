// lane_stress: the lane workload on the engine and straight on the physics library, side by side.
// Each loop runs in a child process of its own, so that its peak memory is its own; each prints
// one line of JSON.
//
//   lane_stress [--walkers 250,1000,4000] [--projectiles P] [--frames 3000] [--warmup 250]
//               [--seed 1] [--loop both|engine|direct] [--check]
//
// --check: exit with 1 unless every loop run has fired and killed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "alloc_counter.h"
#include "direct_lane.h"
#include "engine_lane.h"

namespace {

// Runs `run` in a child; answers whether it reported shots and kills above zero.
template <class Run>
bool inChild(Run&& run) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        const LaneResult r = run();
        const std::string line = toJson(r) + "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        const char ok = r.kills > 0 && r.shots > 0 ? 1 : 0;
        (void)!write(fds[1], &ok, 1);
        _exit(0);
    }
    close(fds[1]);
    char ok = 0;
    const bool got = read(fds[0], &ok, 1) == 1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return got && ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    alloc_counter::countBullet();
    CLI::App app{"The lane workload on the engine and on the physics library alone"};
    std::vector<int> sizes{250, 1000, 4000, 8000, 16000};
    LaneSettings s;
    std::string loop = "both";
    bool check = false;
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
    CLI11_PARSE(app, argc, argv);

    bool allOk = true;
    for (int n : sizes) {
        LaneSettings run = s;
        run.walkers = n;
        if (loop != "direct") allOk = inChild([&] { return runEngineLane(run); }) && allOk;
        if (loop != "engine") allOk = inChild([&] { return runDirectLane(run); }) && allOk;
    }
    return check && !allOk ? 1 : 0;
}
