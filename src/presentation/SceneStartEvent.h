// Scene bindings that run once, before the object's first frame: what a level switches on at load
// (touch input, for one) without any game code deciding it.
#pragma once

#include "core/Channel.h"
#include "engine/game_object.h"

class SceneStartEvent : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<SceneStartEvent>& t);

    Channel<> onStart;

    void Start() override { onStart.raise(); }
};
