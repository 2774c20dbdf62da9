// A bar over a walker that shrinks with its hit points, so a boss fight reads from afar.
#pragma once

#include "engine/game_object.h"
#include "engine/transform.h"

class Enemy;

class EnemyHealthBar : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<EnemyHealthBar>& t);

    engine::Handle<engine::Transform> fill;  // scaled along x from the bar's left end

    void Start() override;
    void LateUpdate() override;

  private:
    engine::Handle<Enemy> _enemy;  // on this object or a parent
    float _fullWidth = 1;
    float _left = 0;  // x of the fill's left end, local to its parent
};
