// The common library's singleton base: one registered instance per component class, found or made
// on demand, that survives scene loads.
#pragma once

#include "engine/game_object.h"
#include "engine/reflect/type_info.h"
#include "engine/world.h"

namespace Tovik::Common {

template <class T>
class TovikSingleton : public engine::Component {
  public:
    // The registered T. When none is registered, or its object has been destroyed, the first
    // active T of the loaded scenes is registered; when there is none, a new object named after
    // the type is made with a T on it.
    static T& Instance() {
        if (T* registered = instance.get()) return *registered;
        engine::World& world = engine::World::current();
        if (T* found = world.findObjectOfType<T>()) {
            instance = found;
            return *found;
        }
        engine::GameObject& object =
            world.createObject(engine::TypeRegistry::instance().of<T>().name);
        T& made = object.template addComponent<T>();
        // Registered before it wakes (it wakes later when a scene is being built), so survival
        // cannot hang on the wake-up having run.
        instance = &made;
        world.dontDestroyOnLoad(object);
        return made;
    }

  protected:
    // A second instance destroys its whole object; the first keeps its values. An object that a
    // lookup registered before its own wake-up is let through: it is not its own duplicate.
    void Awake() override {
        T* registered = instance.get();
        if (registered && registered != this) {
            world().destroy(gameObject());
            return;
        }
        instance = static_cast<T*>(this);
        world().dontDestroyOnLoad(gameObject());
    }

    // One per closed type. A handle, so an instance destroyed with its world reads as none.
    static inline engine::Handle<T> instance;
};

}  // namespace Tovik::Common
