// One shot: pushed along its heading at every physics step, it damages the walker it touches
// (or every walker in its blast), flies on through walkers while it has hits left when it
// penetrates, and vanishes after its last hit or its lifetime.
#pragma once

#include "defence/TovikOnTrigger.h"
#include "engine/physics/rigidbody.h"

class Projectile : public Tovik::Common::TovikOnTrigger {
  public:
    static void Reflect(engine::TypeBuilder<Projectile>& t);

    float lifetime = 5;
    int health = 1;  // hits left
    int damage = 1;
    float speed = 1;
    bool explosive = false;
    float aoe = 1;
    bool penetrate = false;

    void Start() override;
    void FixedUpdate() override;

  protected:
    void OnEnter(engine::GameObject& other) override;

  private:
    engine::Routine Expire();

    engine::Handle<engine::Rigidbody> _rb;
};
