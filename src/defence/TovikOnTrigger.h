// A trigger volume that listens to one physics layer only and turns the contacts of objects on
// that layer into three overridable operations (walls and projectiles build on it).
#pragma once

#include "core/Channel.h"
#include "engine/game_object.h"
#include "engine/render/particle_system.h"

namespace engine {
class Collider;
}

namespace Tovik::Common {

class TovikOnTrigger : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<TovikOnTrigger>& t);

    // For the subclasses (a wall's hit effect, a projectile's burst); the base never plays it.
    engine::Handle<engine::ParticleSystem> onEnterEffect;
    // One layer number, compared for equality with the touching object's layer: not a mask.
    int layer = 0;
    Channel<> enterEvent;
    Channel<> exitEvent;

    // The engine's contact calls: only an object on `layer` gets through, entries only while
    // `complete` is false.
    void OnTriggerEnter(engine::Collider& other) final;
    void OnTriggerExit(engine::Collider& other) final;
    void OnTriggerStay(engine::Collider& other) final;

  protected:
    // `other` is the object that owns the touching collider.
    virtual void OnEnter(engine::GameObject& other);
    virtual void OnExit(engine::GameObject& other);
    virtual void OnStay(engine::GameObject& other);

    // While set, entries are ignored; exits and stays still arrive.
    bool complete = false;
};

}  // namespace Tovik::Common
