// Waiting routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink() { for (;;) { toggle(); co_await engine::seconds(0.5f); } }
//   startRoutine(Blink());   // the first step runs inside this call
//
// A routine resumes in the frame's routine phase, never in the frame it paused in. It stops
// (its frame is destroyed, no code after the pending co_await runs) when its owner is destroyed
// or its object deactivated, or when stopRoutine / stopAllRoutines is called.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/recycler.h"

namespace engine {

enum class WaitKind { None, NextFrame, GameTime, RealTime, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;             // for timed waits: the time to reach
    std::int64_t frame = 0;       // frame in which the routine paused
    std::uint64_t routineId = 0;  // for WaitKind::Routine: the routine to outlive
    float seconds = 0;            // requested length, turned into `until` by the scheduler
};

class Routine {
  public:
    struct promise_type {
        HOLDFAST_RECYCLED_ALLOCATION  // frames of routines a level starts again and again
            WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Routines are created paused; startRoutine runs the first step at once.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Hands the coroutine frame over to the scheduler.
    std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }

  private:
    std::coroutine_handle<promise_type> h_;
};

// Identifies a started routine; 0 is none.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitState wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) noexcept {
        h.promise().wait = wait;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame's routine phase.
inline detail::WaitAwaiter nextFrame() {
    return {{WaitKind::NextFrame}};
}
// Resume once `s` seconds of game time have passed (frozen while the time scale is 0).
inline detail::WaitAwaiter seconds(float s) {
    WaitState w{WaitKind::GameTime};
    w.seconds = s;
    return {w};
}
// Resume once `s` seconds of real time have passed, whatever the time scale.
inline detail::WaitAwaiter realSeconds(float s) {
    WaitState w{WaitKind::RealTime};
    w.seconds = s;
    return {w};
}
// Resume once the routine `id` has finished or stopped.
inline detail::WaitAwaiter routineDone(RoutineId id) {
    WaitState w{WaitKind::Routine};
    w.routineId = id.value;
    return {w};
}

}  // namespace engine
