// The general pool: copies made up front under the parent, handed out while inactive.
#include <gtest/gtest.h>

#include "engine/probe.h"
#include "presentation/ObjectPool.h"
#include "presentation/TovikVibration.h"

using Tovik::Common::ObjectPool;

// The pool fills itself during the world's first frame, so template, amount and parent are set
// before that. After that a copy counts as taken while it is active, and switching it off returns
// it. The vibration test is separate and uses static calls only.
TEST(ObjectPool, MakesInactiveCopiesAndHandsOutTheFirstFreeOne) {
    engine::World w(quietWorld());
    w.registerTemplate("Coin", [](engine::World&, engine::GameObject&) {});
    auto& parent = w.createObject("Coins");
    auto& pool = w.createObject("Pool").addComponent<ObjectPool>();
    pool.objectToPool = w.findTemplate("Coin");
    pool.amountToPool = 3;
    pool.parent = &parent.transform();
    w.frame(1.f / 60);
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    EXPECT_EQ(parent.transform().childCount(), 3);
    for (const auto& o : pool.pooledObjects) EXPECT_FALSE(o->activeSelf());

    auto first = pool.GetPooledObject();
    // Handing out a copy does not mark it as taken; the caller does so by activating it, and only
    // then is the next one offered.
    EXPECT_EQ(first, pool.pooledObjects[0]);
    first->setActive(true);
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1]);
    pool.pooledObjects[1]->setActive(true);
    pool.pooledObjects[2]->setActive(true);
    // With all three in use the result is an empty handle; the pool does not grow.
    EXPECT_FALSE(pool.GetPooledObject());
    pool.DisableAllObjects();
    EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[0]);
}

TEST(ObjectPool, NoTemplateMeansAnEmptyPool) {
    engine::World w(quietWorld());
    auto& pool = w.createObject("Pool").addComponent<ObjectPool>();
    pool.amountToPool = 4;
    w.frame(1.f / 60);
    EXPECT_TRUE(pool.pooledObjects.empty());
    EXPECT_FALSE(pool.GetPooledObject());
    // Must also cope with an empty pool.
    pool.DisableAllObjects();
}

TEST(TovikVibration, SetsUpItsHandlesOnFirstUseAndReportsAVibrator) {
    using Tovik::Common::TovikVibration;
    TovikVibration::Vibrate(20);
    ASSERT_TRUE(TovikVibration::Vibrator().has_value());
    EXPECT_EQ(TovikVibration::CurrentActivity()->name, "currentActivity");
    EXPECT_TRUE(TovikVibration::HasVibrator());
    TovikVibration::Vibrate({0, 10, 20}, -1);
    TovikVibration::Cancel();
}
