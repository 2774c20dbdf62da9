// Sequence references: appending members, intervals and callbacks.
#include "engine/tween/sequence_ref.h"

#include "engine/tween/sequence.h"
#include "engine/tween/tween_pool.h"
#include "engine/tween/wait_tween.h"

namespace engine::tween {

// Builds a sequence through a reference that may outlive it. Each append looks the tween up again
// here and does nothing when it is gone or is no Sequence, still returning the reference for
// chaining. Intervals and callbacks become WaitTweens that the pool owns and the sequence plays
// like other members.
Sequence* SequenceRef::sequence() const {
    return dynamic_cast<Sequence*>(tween());
}

SequenceRef& SequenceRef::append(const TweenRef& member) {
    Sequence* s = sequence();
    Tween* m = member.tween();
    if (s && m) s->append(*m);
    return *this;
}

SequenceRef& SequenceRef::appendInterval(float seconds) {
    auto pool = pool_.lock();
    if (Sequence* s = sequence(); s && pool) {
        auto w = std::make_unique<WaitTween>();
        w->setDuration(seconds);
        w->setEase(Ease::Linear);
        // Taken before the move, which leaves w null.
        Tween& ref = *w;
        pool->add(std::move(w));
        s->append(ref);
    }
    return *this;
}

SequenceRef& SequenceRef::appendCallback(SmallFunction<void()> fn) {
    auto pool = pool_.lock();
    if (Sequence* s = sequence(); s && pool) {
        auto w = std::make_unique<WaitTween>();
        w->callbacks().onComplete = std::move(fn);
        Tween& ref = *w;
        pool->add(std::move(w));
        s->append(ref);
    }
    return *this;
}

}  // namespace engine::tween
