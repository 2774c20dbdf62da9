// The floating money texts: a fixed set made before the first frame under the world canvas and
// lent out again and again, so that a kill never creates or destroys an object.
#pragma once

#include <vector>

#include "engine/game_object.h"

class MoneyFXObjectPool : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<MoneyFXObjectPool>& t);

    // Not used: the texts live under the object tagged "WorldCanvas", where they are drawn.
    engine::Handle<engine::GameObject> parent;
    std::vector<engine::Handle<engine::GameObject>> pooledObjects;
    engine::Handle<engine::GameObject> objectToPool;
    int amountToPool = 0;

    // The first text not active in the hierarchy (it deactivates itself when it is done); none
    // when every text is in use.
    engine::Handle<engine::GameObject> GetPooledObject();

    void Start() override;
};
