// A general pool of copies of one template object, made up front and reused by activation.
#pragma once

#include <vector>

#include "engine/game_object.h"

namespace Tovik::Common {

class ObjectPool : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<ObjectPool>& t);

    std::vector<engine::Handle<engine::GameObject>> pooledObjects;
    engine::Handle<engine::GameObject> objectToPool;
    int amountToPool = 0;
    engine::Handle<engine::Transform> parent;

    // The first pooled object not active in the hierarchy; none when every one is in use.
    engine::Handle<engine::GameObject> GetPooledObject();
    void DisableAllObjects();

    void Start() override;

  private:
    // Indexes 0 to amountToPool - 1 that exist (fewer when copies could not be made).
    int PooledCount() const;
};

}  // namespace Tovik::Common
