// The pool's copies and their reuse.
#include "presentation/ObjectPool.h"

#include <algorithm>

#include "engine/world.h"

namespace Tovik::Common {

// Start fills pooledObjects with inactive copies, and GetPooledObject searches them in order for
// one that is free. It does not activate what it returns, so the caller must, or the next call
// gives the same object again. Deactivating an object is what puts it back, and DisableAllObjects
// does that for the whole pool.
HOLDFAST_REGISTER_COMPONENT_AS(ObjectPool, "ObjectPool");

void ObjectPool::Reflect(engine::TypeBuilder<ObjectPool>& t) {
    t.field("pooledObjects", &ObjectPool::pooledObjects)
        .field("objectToPool", &ObjectPool::objectToPool)
        .field("amountToPool", &ObjectPool::amountToPool)
        .within(0, 1000)
        .field("parent", &ObjectPool::parent);
    t.op("DisableAllObjects", &ObjectPool::DisableAllObjects);
}

void ObjectPool::Start() {
    pooledObjects.clear();
    if (!objectToPool) return;
    for (int i = 0; i < amountToPool; ++i) {
        engine::GameObject& copy = world().instantiate(*objectToPool, parent.get());
        copy.setActive(false);
        pooledObjects.emplace_back(copy);
    }
}

int ObjectPool::PooledCount() const {
    // The smaller count keeps both loops in bounds: with amountToPool 10 and 6 entries, indexes 0
    // to 5 are visited.
    return std::min(amountToPool, static_cast<int>(pooledObjects.size()));
}

engine::Handle<engine::GameObject> ObjectPool::GetPooledObject() {
    for (int i = 0; i < PooledCount(); ++i) {
        const auto& object = pooledObjects[static_cast<std::size_t>(i)];
        if (object && !object->activeInHierarchy()) return object;
    }
    return nullptr;
}

void ObjectPool::DisableAllObjects() {
    for (int i = 0; i < PooledCount(); ++i)
        if (const auto& object = pooledObjects[static_cast<std::size_t>(i)])
            object->setActive(false);
}

}  // namespace Tovik::Common
