// Tween storage: slots with generations, the stand-alone order and freeing.
#include "engine/tween/tween_pool.h"

#include <algorithm>

#include "engine/tween/sequence.h"

namespace engine::tween {

// Keeps tweens in reusable slots addressed by index and generation, so an old id stops resolving
// once its slot is freed. New tweens wait in pending_ until a stepping pass merges them into
// order_ and walks it. A killed tween stays in its slot until the end of a pass, which keeps the
// raw pointers in both lists good while callbacks run.
TweenPool::~TweenPool() = default;

TweenId TweenPool::add(std::unique_ptr<Tween> tween) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
        // The free list never holds more than every slot: grown here, freeing never allocates.
        if (free_.capacity() < slots_.capacity()) free_.reserve(slots_.capacity());
    }
    Slot& s = slots_[index];
    s.tween = std::move(tween);
    s.tween->id_ = TweenId{index, s.generation};
    s.tween->pool_ = this;
    if (s.tween->timeMode() != TimeMode::Fixed) ++frameClockTweens_;
    if (s.tween->killed() || s.tween->parent()) leaving_ = true;
    pending_.push_back(s.tween.get());
    return s.tween->id_;
}

Tween* TweenPool::get(TweenId id) const {
    if (!id || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    // The generation turns away ids of a former occupant; the killed() test hides a tween that is
    // killed but not yet freed.
    if (s.generation != id.generation || !s.tween || s.tween->killed()) return nullptr;
    return s.tween.get();
}

TweenId TweenPool::idOf(const Tween* tween) const {
    return tween ? tween->id_ : TweenId{};
}

void TweenPool::mergePending() {
    order_.insert(order_.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

template <class F>
void TweenPool::eachStandAlone(F&& f) {
    for (Tween* t : order_)
        if (!t->killed() && !t->parent()) f(*t);
    // Tweens made since the last pass count too, so killing or rewinding by target reaches them
    // before their first step.
    for (Tween* t : pending_)
        if (!t->killed() && !t->parent()) f(*t);
}

void TweenPool::clockChanged(TimeMode from, TimeMode to) {
    frameClockTweens_ += (to != TimeMode::Fixed) - (from != TimeMode::Fixed);
}

void TweenPool::sweep() {
    // Appended tweens leave the order but live on in their sequence (dropped first, while every
    // pointer here is still good); then killed stand-alone tweens are freed, members with them.
    // Cleared first: a kill made while freeing is seen by the next pass.
    if (!leaving_) return;
    leaving_ = false;
    std::erase_if(order_, [](Tween* t) { return t->parent() != nullptr; });
    std::erase_if(order_, [this](Tween* t) {
        if (!t->killed()) return false;
        freeTree(t);
        return true;
    });
}

void TweenPool::freeTree(Tween* tween) {
    if (auto* seq = dynamic_cast<Sequence*>(tween))
        for (Tween* m : seq->members()) freeTree(m);
    if (tween->timeMode() != TimeMode::Fixed) --frameClockTweens_;
    Slot& s = slots_[tween->id_.index];
    s.tween.reset();  // `tween` is gone from here on
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(static_cast<std::uint32_t>(&s - slots_.data()));
}

void TweenPool::killAll(bool complete) {
    // Finishing has to come before the kills, as eachStandAlone passes over killed tweens. The
    // loop below goes by slot and so reaches sequence members as well.
    if (complete) eachStandAlone([](Tween& t) { t.finish(); });
    for (Slot& s : slots_)
        if (s.tween) s.tween->kill();
}

int TweenPool::killTarget(const void* target, bool complete) {
    int n = 0;
    eachStandAlone([&](Tween& t) {
        if (t.target() != target) return;
        if (complete) t.finish();
        t.kill();
        ++n;
    });
    return n;
}

int TweenPool::rewindTarget(const void* target) {
    std::vector<Tween*> hits;
    eachStandAlone([&](Tween& t) {
        if (t.target() == target && !t.targetGone()) hits.push_back(&t);
    });
    // With an older tween starting at 0 and a newer one at 5, 5 is written first and 0 last,
    // leaving 0. The hits are collected first because the walk itself runs oldest to newest.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) (*it)->rewind();
    return static_cast<int>(hits.size());
}

int TweenPool::liveCount() const {
    int n = 0;
    for (const Slot& s : slots_)
        if (s.tween && !s.tween->killed()) ++n;
    return n;
}

}  // namespace engine::tween
