// The routine scheduler: first steps, waits, resumption and stopping, including a routine that
// stops itself (or deactivates its own object) while it runs.
#include "engine/routine_scheduler.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

namespace {
// Waits end a hair early rather than a frame late when float frame deltas add up to just under
// the requested length (15 frames of 1/60 s are 0.25 s).
constexpr double kTimeSlack = 1e-6;
}  // namespace

void RoutineScheduler::clear() {
    for (auto& e : entries_)
        if (e.h) e.h.destroy();
    entries_.clear();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, const Time& time, Log& log) {
    Handle_ h = routine.release();
    if (!h) return {};
    entries_.push_back({h, &owner, nextId_++});
    std::size_t index = entries_.size() - 1;
    std::uint64_t id = entries_[index].id;
    (void)time;
    Entry copy = entries_[index];
    if (!step(copy, time, log)) {
        // Finished (or stopped) in its first step; its entry may have moved, find it by id.
        for (auto& e : entries_)
            if (e.id == id && e.h) {
                e.h.destroy();
                e.h = {};
            }
        dirty_ = true;
        compact();
        return {};
    }
    return RoutineId{id};
}

bool RoutineScheduler::step(Entry& e, const Time& time, Log& log) {
    Handle_ h = e.h;
    std::uint64_t id = e.id;
    running_.push_back(id);
    h.resume();
    running_.pop_back();
    if (std::find(stopAfterStep_.begin(), stopAfterStep_.end(), id) != stopAfterStep_.end()) {
        std::erase(stopAfterStep_, id);
        return false;
    }
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& ex) {
                log.errorf("exception in a routine of {}: {}", e.owner->gameObject().name(),
                           ex.what());
            } catch (...) {
                log.errorf("exception in a routine of {}", e.owner->gameObject().name());
            }
        }
        return false;
    }
    settle(h, time);
    return true;
}

void RoutineScheduler::settle(Handle_ h, const Time& time) {
    WaitState& w = h.promise().wait;
    w.frame = time.frameCount;
    if (w.kind == WaitKind::GameTime) w.until = time.time + w.seconds;
    if (w.kind == WaitKind::RealTime) w.until = time.realTime + w.seconds;
}

bool RoutineScheduler::due(const Entry& e, const Time& time) const {
    const WaitState& w = e.h.promise().wait;
    if (w.frame >= time.frameCount) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return time.time + kTimeSlack >= w.until;
        case WaitKind::RealTime:
            return time.realTime + kTimeSlack >= w.until;
        case WaitKind::Routine:
            return !running(RoutineId{w.routineId});
    }
    return true;
}

void RoutineScheduler::resume(const Time& time, Log& log) {
    ++resumeDepth_;
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
        if (!entries_[i].h || !due(entries_[i], time)) continue;
        Entry e = entries_[i];
        bool alive = step(e, time, log);
        // The list may have grown (routines started) but never shrinks during the pass.
        if (!alive && entries_[i].h) {
            entries_[i].h.destroy();
            entries_[i].h = {};
            dirty_ = true;
        }
    }
    --resumeDepth_;
    compact();
}

void RoutineScheduler::stop(RoutineId id) {
    stopWhere([&](const Entry& e) { return e.id == id.value; });
}

void RoutineScheduler::stopAll(const Component& owner) {
    stopWhere([&](const Entry& e) { return e.owner == &owner; });
}

template <class Pred>
void RoutineScheduler::stopWhere(Pred pred) {
    for (auto& e : entries_) {
        if (!e.h || !pred(e)) continue;
        if (std::find(running_.begin(), running_.end(), e.id) != running_.end()) {
            // It is running now: destroying its frame here would pull the stack out from under
            // it, so it ends when it next pauses.
            if (std::find(stopAfterStep_.begin(), stopAfterStep_.end(), e.id) ==
                stopAfterStep_.end())
                stopAfterStep_.push_back(e.id);
            continue;
        }
        e.h.destroy();
        e.h = {};
        dirty_ = true;
    }
    compact();
}

bool RoutineScheduler::running(RoutineId id) const {
    for (const auto& e : entries_)
        if (e.id == id.value && e.h) return true;
    return false;
}

std::size_t RoutineScheduler::count() const {
    std::size_t n = 0;
    for (const auto& e : entries_)
        if (e.h) ++n;
    return n;
}

void RoutineScheduler::compact() {
    if (!dirty_ || resumeDepth_ > 0 || !running_.empty()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.h; });
    dirty_ = false;
}

}  // namespace engine
