// Runs the paused routines of every component in the frame's routine phase.
#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/handle.h"
#include "engine/routine.h"

namespace engine {

class Component;
class Log;
struct Time;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler() { clear(); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Destroys every routine without resuming it (the world going away).
    void clear();

    // Runs the routine's first step now; keeps it if it paused. Answers its id (0 if it already
    // finished).
    RoutineId start(Component& owner, Routine routine, const Time& time, Log& log);
    void stop(RoutineId id);
    void stopAll(const Component& owner);
    bool running(RoutineId id) const;
    std::size_t count() const;

    // Resumes every routine whose wait is over, in the order they were started. Routines started
    // during the pass first resume in a later frame.
    void resume(const Time& time, Log& log);

  private:
    using Handle_ = std::coroutine_handle<Routine::promise_type>;
    struct Entry {
        Handle_ h;
        const Component* owner;
        std::uint64_t id;
    };
    // Runs one step; answers false when the routine has ended (finished or thrown).
    bool step(Entry& e, const Time& time, Log& log);
    void settle(Handle_ h, const Time& time);
    bool due(const Entry& e, const Time& time) const;
    void compact();
    template <class Pred>
    void stopWhere(Pred pred);

    std::vector<Entry> entries_;
    std::vector<std::uint64_t> running_;        // ids of routines inside a step, innermost last
    std::vector<std::uint64_t> stopAfterStep_;  // stopped while running
    std::uint64_t nextId_ = 1;
    bool dirty_ = false;
    int resumeDepth_ = 0;
};

}  // namespace engine
