// A reference to a sequence: a TweenRef that can also append members.
#pragma once

#include "engine/tween/tween_ref.h"

namespace engine::tween {

class Sequence;

class SequenceRef : public TweenRef {
  public:
    SequenceRef() = default;
    SequenceRef(std::weak_ptr<TweenPool> pool, TweenId id) : TweenRef(std::move(pool), id) {}

    // Plays `member` after everything appended so far. The member leaves the stand-alone tweens:
    // the sequence steps it, and killing the sequence kills it. Ignored when the member is gone,
    // already in a sequence, or this sequence itself.
    SequenceRef& append(const TweenRef& member);
    // A pause of `seconds` after everything appended so far.
    SequenceRef& appendInterval(float seconds);
    // Runs `fn` when the sequence gets past everything appended so far.
    SequenceRef& appendCallback(SmallFunction<void()> fn);

    Sequence* sequence() const;
};

}  // namespace engine::tween

template <>
struct engine::FieldCodec<engine::tween::SequenceRef> {
    static const char* kindName() { return "tween sequence"; }
    static Json toJson(const engine::tween::SequenceRef& r, const WriteContext&) {
        return Json{{"active", r.active()}};
    }
    static void fromJson(engine::tween::SequenceRef&, const Json&, LoadContext&,
                         const std::string& p) {
        LoadContext::fail(p, "a tween sequence is made at run time and cannot be given in a file");
    }
    static void copy(const engine::tween::SequenceRef&, engine::tween::SequenceRef& d,
                     const CloneMap&) {
        d = {};
    }
};
