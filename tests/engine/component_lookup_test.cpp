// Component lookups by class, base class and interface; each component remembers its answers,
// so every case is asked twice.
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/probe.h"

using engine::Component;
using engine::GameObject;
using engine::World;

namespace {

struct Tagged {
    virtual ~Tagged() = default;
    int tag = 7;
};
struct Base : Component {};
struct Derived : Base {};
// The interface second, so that finding it moves the pointer off the component's own address.
struct Marked : Component, Tagged {};

}  // namespace

TEST(Objects, ComponentLookupsByClassBaseAndInterfaceKeepTheirAnswers) {
    World w(quietWorld());
    GameObject& o = w.createObject("O");
    Derived& derived = o.addComponent<Derived>();
    Marked& marked = o.addComponent<Marked>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(o.getComponent<Derived>(), &derived);
        EXPECT_EQ(o.getComponent<Base>(), &derived);
        EXPECT_EQ(o.getComponent<Marked>(), &marked);
        Tagged* tagged = o.getComponent<Tagged>();
        ASSERT_EQ(tagged, static_cast<Tagged*>(&marked));
        EXPECT_EQ(tagged->tag, 7);
        EXPECT_EQ(o.getComponents<Base>(), std::vector<Base*>{&derived});
        EXPECT_EQ(o.getComponents<Component>().size(), 3u);  // the transform too
        EXPECT_EQ(o.getComponent<Probe>(), nullptr);
        EXPECT_EQ(static_cast<const Component&>(marked).as<Base>(), nullptr);
    }
}
