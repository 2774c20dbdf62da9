// A tween that writes nothing: an interval of a sequence or, with duration 0, a callback (its
// onComplete runs when the sequence reaches it).
#pragma once

#include "engine/tween/tween.h"

namespace engine::tween {

class WaitTween final : public Tween {
  protected:
    void begin() override {}
    void write(float) override {}
    void writeStart() override {}
};

}  // namespace engine::tween
