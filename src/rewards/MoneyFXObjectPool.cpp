// The money text pool: made once, handed out by activation, returned by deactivation.
#include "rewards/MoneyFXObjectPool.h"

#include <algorithm>

#include "core/Tags.h"
#include "engine/world.h"

// Start fills the list with inactive copies of the template, and GetPooledObject lends the first
// one it finds inactive. Being active is the only record of a loan, so a borrower has to activate
// the text before the next request, as FeedbackManager::ShowText does, or the same text is handed
// out twice. When setup cannot go ahead the list stays empty and requests get an empty handle.
HOLDFAST_REGISTER_COMPONENT(MoneyFXObjectPool);

namespace {
// A scene file can set any count; this many texts already outnumber what a screen can show.
constexpr int kMaxPooled = 4096;
}  // namespace

void MoneyFXObjectPool::Reflect(engine::TypeBuilder<MoneyFXObjectPool>& t) {
    t.field("parent", &MoneyFXObjectPool::parent)
        .readOnly("pooledObjects", &MoneyFXObjectPool::pooledObjects)
        .field("objectToPool", &MoneyFXObjectPool::objectToPool)
        .field("amountToPool", &MoneyFXObjectPool::amountToPool);
}

void MoneyFXObjectPool::Start() {
    engine::GameObject* canvas = world().findWithTag(Tags::WorldCanvas);
    pooledObjects.clear();
    if (amountToPool <= 0) return;
    if (!canvas || !objectToPool) {
        world().log().errorf("MoneyFXObjectPool: no {}; kills will show no money texts",
                             canvas ? "text template" : "object tagged WorldCanvas");
        return;
    }
    if (amountToPool > kMaxPooled)
        world().log().errorf("MoneyFXObjectPool: {} texts asked for, {} made", amountToPool,
                             kMaxPooled);
    const int count = std::min(amountToPool, kMaxPooled);
    pooledObjects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        engine::GameObject& copy = world().instantiate(*objectToPool, &canvas->transform());
        copy.setActive(false);
        pooledObjects.emplace_back(&copy);
    }
}

engine::Handle<engine::GameObject> MoneyFXObjectPool::GetPooledObject() {
    // The limit is read afresh at each call, so lowering amountToPool to 10 later lends only the
    // first ten. A negative amount becomes 0 before the cast, which would otherwise wrap it to a
    // huge count.
    const std::size_t n =
        std::min(pooledObjects.size(), static_cast<std::size_t>(std::max(0, amountToPool)));
    for (std::size_t i = 0; i < n; ++i)
        if (engine::GameObject* o = pooledObjects[i].get(); o && !o->activeInHierarchy())
            return pooledObjects[i];
    return {};
}
