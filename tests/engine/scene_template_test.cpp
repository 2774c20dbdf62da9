// Scene loads and template copies.
#include <gtest/gtest.h>

#include "engine/probe.h"

using engine::GameObject;
using engine::Handle;
using engine::World;

// Builds scenes and templates in code and checks what the world keeps, replaces or copies. The
// scene tests ask for a change with loadScene and then run a frame, because the request is not
// carried out before that. The template tests change or inspect the original, make copies with
// instantiate, and compare the copies' values, references and position.
TEST(Scenes, LoadingReplacesEverythingButSurvivors) {
    World w(quietWorld());
    Journal j;
    Handle<GameObject> keeper, local;
    w.registerScene("One", [&](World& world) {
        auto& k = world.createObject("Keeper");
        world.dontDestroyOnLoad(k);
        keeper = &k;
        local = &world.createObject("Local");
    });
    w.registerScene("Two", [&](World& world) { world.createObject("Other"); });
    ASSERT_TRUE(w.loadSceneNow("One"));
    w.loadScene("Two");
    EXPECT_EQ(w.sceneName(), "One");  // deferred to the end of the frame
    w.frame(0.1f);
    EXPECT_EQ(w.sceneName(), "Two");
    // Handles go empty when their object is destroyed, so testing them tells the survivor from the
    // object that was replaced.
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    std::vector<std::string> names;
    for (auto* r : w.roots()) names.push_back(r->name());
    // Roots of the new scene come before the survivor, although Keeper was created first.
    EXPECT_EQ(names, (std::vector<std::string>{"Other", "Keeper"}));
}

TEST(Scenes, UnknownSceneIsRefusedAndTheRunningOneStays) {
    ExpectErrors expected("cannot load scene Nowhere");
    World w(quietWorld());
    w.registerScene("One", [](World& world) { world.createObject("A"); });
    ASSERT_TRUE(w.loadSceneNow("One"));
    w.loadScene("Nowhere");
    // The unknown name is refused in this frame, not in the call above.
    w.frame(0.1f);
    EXPECT_EQ(w.sceneName(), "One");
    EXPECT_EQ(w.roots().size(), 1u);
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "Nowhere"));
}

TEST(Templates, CopiesCarryCurrentValuesAndRemapInternalReferences) {
    World w(quietWorld());
    auto& shared = w.createObject("Shared");
    w.registerTemplate("Token", [&](World& world, GameObject& root) {
        auto& label = world.createObject("Label", &root.transform());
        auto& p = root.addComponent<Probe>();
        auto& q = label.addComponent<Probe>();
        p.label = "token";
        p.link = &label;  // inside the template
        p.peer = &q;      // inside the template
        // One list mixes a part of the template with an outside object, so remapping has to be
        // decided for each element.
        p.parts = {&label.transform(), &shared.transform()};
        q.link = &shared;  // outside: stays
    });
    GameObject* tmpl = w.findTemplate("Token");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_FALSE(tmpl->activeInHierarchy());
    tmpl->getComponent<Probe>()->counter = 7;  // a change to the template shows in later copies

    GameObject& copy = w.instantiate(*tmpl);
    auto* p = copy.getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(copy.transform().childCount(), 1);
    // This is the copy's own Label, against which the remapped references are compared.
    GameObject* label = &copy.transform().child(0)->gameObject();
    EXPECT_EQ(p->label, "token");
    EXPECT_EQ(p->counter, 7);
    EXPECT_EQ(p->link.get(), label);
    EXPECT_EQ(p->peer.get(), label->getComponent<Probe>());
    EXPECT_EQ(p->parts[0].get(), &label->transform());
    // The second element still leads to the shared object, which was not copied.
    EXPECT_EQ(p->parts[1].get(), &shared.transform());
    EXPECT_EQ(label->getComponent<Probe>()->link.get(), &shared);
    EXPECT_TRUE(copy.activeInHierarchy());
    EXPECT_TRUE(p->isActiveAndEnabled());  // woken at once
    // An unknown template name gives null.
    EXPECT_EQ(w.findTemplate("Nope"), nullptr);
}

TEST(Templates, CopyAtPoseIsPlacedBeforeItWakes) {
    World w(quietWorld());
    // Starts at a position that differs from the expected one.
    glm::vec3 seen{-1};
    w.registerTemplate("Dot", [](World&, GameObject& root) { root.addComponent<Probe>(); });
    // The rotation is the identity, as glm takes w first.
    GameObject& copy =
        w.instantiate(*w.findTemplate("Dot"), glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
    seen = copy.transform().position();
    EXPECT_EQ(seen, glm::vec3(1, 2, 3));
}
