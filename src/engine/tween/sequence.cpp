// Sequences: members played one after the other, rewound together, killed together.
#include "engine/tween/sequence.h"

#include <algorithm>
#include <limits>

namespace engine::tween {

// Plays its members as one timeline: step() hands the frame's time to the member at index_ and
// passes what it leaves over to the next. At the end of a loop rewindMembers() puts every member
// back and the same pass goes on with the time that remains. An appended tween gets parent_ and
// kMember, and having a parent is what makes a later append refuse it.
void Sequence::append(Tween& member) {
    if (&member == this || member.parent_ || member.killed()) return;
    member.parent_ = this;
    member.setState(kMember, true);
    member.noteLeaving();
    // A paused member would answer -1 on every step and hold the sequence at its place.
    member.setPaused(false);
    members_.push_back(&member);
}

float Sequence::fullDuration() const {
    float one = 0;
    for (const Tween* m : members_) one += m->fullDuration();
    if (loops < 0) return one > 0 ? std::numeric_limits<float>::infinity() : delay_;
    // With delay 1, members of 2 and 3 seconds and loops 2 this gives 11; loops 0 counts as one.
    return delay_ + one * static_cast<float>(std::max(loops, 1));
}

float Sequence::step(float dt) {
    if (killed() || complete()) return dt;
    if (paused()) return -1;
    float t = dt;
    if (delayTime_ < delay_) {
        delayTime_ += t;
        if (delayTime_ < delay_) return -1;
        t = delayTime_ - delay_;
        delayTime_ = delay_;
    }
    if (!started()) {
        setState(kStarted, true);
        fire(&Callbacks::onStart);
        if (killed()) return -1;
    }
    for (;;) {
        const float atLoopStart = t;
        const bool fromFirst = index_ == 0;
        while (index_ < members_.size()) {
            const float left = members_[index_]->step(t);
            // index_ still points at this member. If it had completed, it hands the time straight
            // back once the sequence resumes.
            if (killed() || paused()) return -1;  // a member's callback stopped the sequence
            if (left < 0) return -1;
            t = left;
            ++index_;
        }
        ++completedLoops_;
        if (loops >= 0 && completedLoops_ >= std::max(loops, 1)) {
            setState(kComplete, true);
            fire(&Callbacks::onStepComplete);
            fire(&Callbacks::onComplete);
            return t;
        }
        fire(&Callbacks::onStepComplete);
        if (killed() || paused()) return -1;
        rewindMembers();
        // A whole loop that took no time would come round forever within this frame.
        if (fromFirst && t >= atLoopStart) return -1;
    }
}

void Sequence::rewindMembers() {
    // Last to first, so that when several members move the same value, the earliest one's start is
    // written last and stands. rewind() leaves a member paused, hence the unpausing.
    for (auto it = members_.rbegin(); it != members_.rend(); ++it) {
        (*it)->rewind();
        (*it)->setPaused(false);
    }
    index_ = 0;
}

void Sequence::rewind() {
    if (killed()) return;
    rewindMembers();
    delayTime_ = 0;
    completedLoops_ = 0;
    setState(kComplete, false);
    setState(kPaused, true);
}

void Sequence::replay() {
    if (killed()) return;
    for (Tween* m : members_) m->replay();
    index_ = 0;
    Tween::replay();
}

void Sequence::finish() {
    if (killed() || complete()) return;
    setState(kStarted, true);
    for (; index_ < members_.size(); ++index_) {
        members_[index_]->finish();
        if (killed()) return;
    }
    // An endless sequence ends with the loop it is in.
    completedLoops_ = loops < 0 ? completedLoops_ + 1 : std::max(loops, 1);
    setState(kComplete, true);
    fire(&Callbacks::onComplete);
}

void Sequence::kill() {
    Tween::kill();
    for (Tween* m : members_) m->kill();
}

}  // namespace engine::tween
