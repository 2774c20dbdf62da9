// A sequence: tweens (and intervals and callbacks, as tweens) that play one after the other. It
// owns its members' timing; its loops replay them all (every loop type counts as restart).
#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace engine::tween {

class Sequence final : public Tween {
  public:
    Sequence() { setState(kOwnTimeline, true); }
    // `member` must be stand-alone and not this sequence; it plays after those already appended.
    void append(Tween& member);
    const std::vector<Tween*>& members() const { return members_; }

    float fullDuration() const override;
    float step(float dt) override;
    void rewind() override;
    void replay() override;
    void finish() override;
    void kill() override;

  protected:
    void begin() override {}
    void write(float) override {}
    void writeStart() override {}

  private:
    void rewindMembers();

    std::vector<Tween*> members_;  // owned by the pool, freed with this sequence
    std::size_t index_ = 0;        // the member playing now
};

}  // namespace engine::tween
