// Object paths: Name[k] among same-named siblings, survivors as roots, and the way back.
#include <gtest/gtest.h>

#include "engine/object_path.h"
#include "engine/probe.h"

using engine::findObjectByPath;
using engine::GameObject;
using engine::objectPath;
using engine::World;

// Checks that objectPath and findObjectByPath are inverses, using a scene full of repeated names.
// The first test looks up the path of each object in the world and must get the same object back,
// then tries paths that match nothing and reads the reasons. The second test shows that a template
// and its parts carry a prefix in their paths.
TEST(ObjectPaths, EveryObjectHasAPathThatLeadsBackToIt) {
    World w(quietWorld());
    GameObject* hud = nullptr;
    GameObject* keeper = nullptr;
    w.registerScene("S", [&](World& world) {
        keeper = &world.createObject("HUD");  // a survivor with a scene root's name
        world.dontDestroyOnLoad(*keeper);
        hud = &world.createObject("HUD");
        auto& shop = world.createObject("Shop", &hud->transform());
        for (int i = 0; i < 3; ++i) world.createObject("Buy", &shop.transform());
        // Brackets within a name must not be taken for an index when the loop below looks this
        // object up.
        world.createObject("Odd[x]", &shop.transform());
    });
    ASSERT_TRUE(w.loadSceneNow("S"));
    // Scene roots come before survivors, whatever their creation order.
    EXPECT_EQ(objectPath(*hud), "HUD");
    EXPECT_EQ(objectPath(*keeper), "HUD[1]");
    // Indexes count from zero, so the third Buy under Shop is Buy[2].
    GameObject& third = hud->transform().child(0)->child(2)->gameObject();
    EXPECT_EQ(objectPath(third), "HUD/Shop/Buy[2]");
    for (const auto& o : w.objects()) {
        std::string error;
        EXPECT_EQ(findObjectByPath(w, objectPath(*o), error), o.get()) << objectPath(*o) << error;
    }
    std::string error;
    // Index 0 may be written or left out: HUD[0] is the same as HUD, and a bare Buy is the first
    // of the three.
    EXPECT_EQ(findObjectByPath(w, "HUD[0]/Shop/Buy", error),
              &hud->transform().child(0)->child(0)->gameObject());
    // With three siblings the last index is 2, so 3 is the first one refused.
    EXPECT_EQ(findObjectByPath(w, "HUD/Shop/Buy[3]", error), nullptr);
    EXPECT_EQ(error, "no object HUD/Shop/Buy[3]: only 3 named \"Buy\"");
    EXPECT_EQ(findObjectByPath(w, "HUD/Till", error), nullptr);
    EXPECT_EQ(error, "no object \"Till\" at HUD/Till");
    EXPECT_EQ(findObjectByPath(w, "", error), nullptr);
}

TEST(ObjectPaths, TemplatePartsAreMarkedAsSuch) {
    World w(quietWorld());
    w.registerTemplate("Coin", [](World& world, GameObject& root) {
        world.createObject("Shine", &root.transform());
    });
    GameObject* coin = w.findTemplate("Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(objectPath(*coin), "template:Coin");
    EXPECT_EQ(objectPath(coin->transform().child(0)->gameObject()), "template:Coin/Shine");
}
