// Lifecycle order, activation, deferred destruction and dead handles.
#include <gtest/gtest.h>

#include "engine/probe.h"

using engine::GameObject;
using engine::Handle;
using engine::World;

namespace {

// The journal and label are set after addComponent returns, so a call the engine makes inside
// addComponent is not recorded under this label. Tests that check Awake therefore attach the probe
// during a build or to an inactive object, and let the wake come later.
Probe& probe(GameObject& o, Journal& j, const std::string& label) {
    auto& p = o.addComponent<Probe>();
    p.journal = &j;
    p.label = label;
    return p;
}

// Picks the journal lines whose text after the first colon equals `call`, keeping their labels and
// order. The match is on the whole word, so "Start" does not pick up longer names, and a label
// must not contain a colon itself. A line without a colon is compared whole, since npos + 1 wraps
// to 0.
std::vector<std::string> only(const Journal& j, const std::string& call) {
    std::vector<std::string> out;
    for (const auto& l : j.lines)
        if (l.substr(l.find(':') + 1) == call) out.push_back(l);
    return out;
}

}  // namespace

TEST(Lifecycle, BuiltSceneWakesInDocumentOrderThenStartsBeforeFirstUpdate) {
    World w(quietWorld());
    Journal j;
    w.registerScene("S", [&](World& world) {
        auto& a = world.createObject("A");
        probe(a, j, "a");
        // B hangs under A and is also made after it, so parent-first order and creation order
        // agree here.
        auto& b = world.createObject("B", &a.transform());
        probe(b, j, "b");
        // Nothing wakes while the scene is being built.
        EXPECT_TRUE(j.lines.empty());
    });
    ASSERT_TRUE(w.loadSceneNow("S"));
    // Awake and OnEnable run as a pair per component: a is enabled before b is woken. Both happen
    // inside loadSceneNow, before any frame has run.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    j.clear();
    w.frame(1.f / 60);
    // The frame finishes one phase for both probes before the next begins, so b's Start still
    // comes ahead of a's Update.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Start", "b:Start", "a:Update", "b:Update",
                                                 "a:LateUpdate", "b:LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeNextUpdate) {
    World w(quietWorld());
    Journal j;
    auto& spawner = probe(w.createObject("Spawner"), j, "s");
    // The hook runs in both frames. Without this flag the second frame would make another child
    // and its lines would spoil the last check.
    bool spawned = false;
    spawner.onUpdate = [&](Probe& self) {
        if (spawned) return;
        spawned = true;
        auto& child = self.world().createObject("Child");
        // The child is put to sleep while its probe is attached, so that journal and label are in
        // place when setActive(true) wakes it and "c:Awake" can be recorded.
        child.setActive(false);
        probe(child, j, "c");
        child.setActive(true);
    };
    w.frame(1.f / 60);
    // Woken at once, but no Start or Update in the frame it was made.
    EXPECT_EQ(only(j, "Start"), std::vector<std::string>{"s:Start"});
    EXPECT_EQ(only(j, "Update"), std::vector<std::string>{"s:Update"});
    EXPECT_EQ(only(j, "Awake").back(), "c:Awake");
    j.clear();
    w.frame(1.f / 60);
    // The child's pending Start opens the second frame, ahead even of the older spawner's Update.
    EXPECT_EQ(j.lines.front(), "c:Start");
    EXPECT_EQ(only(j, "Update"), (std::vector<std::string>{"s:Update", "c:Update"}));
}

TEST(Lifecycle, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
    World w(quietWorld());
    Journal j;
    // Waking is held back until endBuild, which gives the test time to disable the probe first.
    // That is why no OnEnable is recorded along with its Awake.
    w.beginBuild();
    auto& o = w.createObject("O");
    auto& p = probe(o, j, "p");
    p.setEnabled(false);
    w.endBuild();
    w.frame(0.1f);
    EXPECT_EQ(j.lines, std::vector<std::string>{"p:Awake"});
    p.setEnabled(true);
    w.frame(0.1f);
    // The journal was not cleared, so this is the whole history: enabling adds OnEnable and the
    // delayed Start but does not repeat Awake.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:Awake", "p:OnEnable", "p:Start", "p:Update",
                                                 "p:LateUpdate"}));
}

TEST(Lifecycle, DeactivationReachesTheSubtreeAndStopsFrameCalls) {
    World w(quietWorld());
    Journal j;
    auto& root = w.createObject("Root");
    auto& child = w.createObject("Child", &root.transform());
    probe(root, j, "r");
    probe(child, j, "c");
    w.frame(0.1f);
    j.clear();
    root.setActive(false);
    // No frame has run since setActive, so the OnDisable calls came from inside it, parent before
    // child.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:OnDisable", "c:OnDisable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched. Only its state in the hierarchy follows the root, which
    // is how it comes back below without a setActive of its own.
    EXPECT_TRUE(child.activeSelf());
    j.clear();
    w.frame(0.1f);
    EXPECT_TRUE(j.lines.empty());
    root.setActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r:OnEnable", "c:OnEnable"}));
}

// A handler run by a subtree's activation may activate another subtree (a nested walk, here one
// wide enough to outgrow any buffer the walk keeps) and re-parent a child the walk has not reached
// yet; later siblings have subtrees of their own. Each object is woken exactly once, in the order
// the handlers made.
TEST(Lifecycle, ActivationWalkSurvivesHandlersThatActivateOrReparent) {
    World w(quietWorld());
    Journal j;
    auto& root = w.createObject("Root");
    auto& a = w.createObject("A", &root.transform());
    auto& b = w.createObject("B", &root.transform());
    auto& c = w.createObject("C", &root.transform());
    auto& d = w.createObject("D", &root.transform());
    auto& other = w.createObject("Other");
    probe(root, j, "r");
    probe(b, j, "b");
    probe(c, j, "c");
    probe(d, j, "d");
    probe(other, j, "o");
    // The expected order is r, a, then what a's handler causes: o with its 40 children, then c.
    // After that the interrupted walk goes on with b, b0 to b3, and d.
    std::vector<std::string> expected{"r:OnEnable", "a:OnEnable", "o:OnEnable"};
    for (int i = 0; i < 40; ++i) {
        const std::string label = "o" + std::to_string(i);
        probe(w.createObject(label, &other.transform()), j, label);
        expected.push_back(label + ":OnEnable");
    }
    // c comes ahead of b although it was created later: making it a root under no inactive parent
    // activates it at once, inside a's handler. The walk must then not wake it a second time.
    expected.insert(expected.end(), {"c:OnEnable", "b:OnEnable"});
    for (int i = 0; i < 4; ++i) {
        const std::string label = "b" + std::to_string(i);
        probe(w.createObject(label, &b.transform()), j, label);
        expected.push_back(label + ":OnEnable");
    }
    expected.push_back("d:OnEnable");
    root.setActive(false);
    other.setActive(false);
    // a gets its probe last, when root is already inactive, so the handler is in place before a's
    // first OnEnable and cannot run during the setup.
    probe(a, j, "a").onEnable = [&](Probe&) {
        other.setActive(true);
        c.transform().setParent(nullptr);
    };
    j.clear();
    root.setActive(true);
    EXPECT_EQ(only(j, "OnEnable"), expected);
    for (GameObject* o : {&root, &a, &b, &c, &d, &other}) EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Lifecycle, InactiveObjectNeverAwakes) {
    World w(quietWorld());
    Journal j;
    w.beginBuild();
    auto& o = w.createObject("O");
    probe(o, j, "p");
    o.setActive(false);
    w.endBuild();
    w.frame(0.1f);
    EXPECT_TRUE(j.lines.empty());
    o.setActive(true);
    // The first activation does the postponed Awake and then OnEnable within setActive itself,
    // with no frame needed.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:Awake", "p:OnEnable"}));
}

TEST(Destruction, TakesEffectAtEndOfFrameWithChildren) {
    World w(quietWorld());
    Journal j;
    auto& root = w.createObject("Root");
    auto& child = w.createObject("Child", &root.transform());
    auto& p = probe(root, j, "r");
    probe(child, j, "c");
    // Handles outlive what they point to and can be asked whether it still exists. The plain
    // references root, child and p must not be used once the frame has ended.
    Handle<GameObject> hRoot(root), hChild(child);
    Handle<Probe> hp(p);
    p.onUpdate = [&](Probe& self) {
        self.world().destroy(self.gameObject());
        // Still there for the rest of the frame.
        EXPECT_TRUE(hRoot);
        EXPECT_TRUE(hChild);
    };
    w.frame(0.1f);
    EXPECT_FALSE(hRoot);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hp);
    EXPECT_TRUE(hRoot == nullptr);
    // Going through a dead handle throws instead of reading freed memory. The cast to void just
    // drops the unused result.
    EXPECT_THROW((void)hRoot->name(), engine::DeadHandleError);
    auto disabled = only(j, "OnDisable");
    auto destroyed = only(j, "OnDestroy");
    // Disable and destroy lines are filtered separately, so the test fixes parent-before-child
    // order within each kind but not how the two kinds interleave.
    EXPECT_EQ(disabled, (std::vector<std::string>{"r:OnDisable", "c:OnDisable"}));
    EXPECT_EQ(destroyed, (std::vector<std::string>{"r:OnDestroy", "c:OnDestroy"}));
    EXPECT_TRUE(w.roots().empty());
}

TEST(Destruction, ComponentAloneLeavesItsObject) {
    World w(quietWorld());
    Journal j;
    auto& o = w.createObject("O");
    auto& p = probe(o, j, "p");
    Handle<Probe> hp(p);
    w.frame(0.1f);
    // A destroy asked for between frames waits as well: the handle stays good until the next frame
    // has ended.
    w.destroy(p);
    EXPECT_TRUE(hp);
    w.frame(0.1f);
    EXPECT_FALSE(hp);
    EXPECT_EQ(o.getComponent<Probe>(), nullptr);
    EXPECT_EQ(o.components().size(), 1u);  // the transform
}

TEST(Destruction, DestroyRequestedDuringOnDestroyIsCarriedOutTheSameFrame) {
    World w(quietWorld());
    Journal j;
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    // b is requested while a is already being destroyed, so the end-of-frame work has to pick up
    // requests that arrive during it. The test itself asks only for a.
    probe(a, j, "a").onDestroy = [&](Probe& self) { self.world().destroy(b); };
    probe(b, j, "b");
    Handle<GameObject> hb(b);
    w.destroy(a);
    w.frame(0.1f);
    EXPECT_FALSE(hb);
    EXPECT_EQ(only(j, "OnDestroy"), (std::vector<std::string>{"a:OnDestroy", "b:OnDestroy"}));
}

TEST(Objects, LookupsByTagFollowCreationOrderAndSkipInactive) {
    World w(quietWorld());
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    auto& c = w.createObject("C");
    a.setTag("UIBall");
    b.setTag("UIBall");
    c.setTag("UIBall");
    b.setActive(false);
    EXPECT_EQ(w.findWithTag("UIBall"), &a);
    // b carries the tag too but is inactive, so the list goes from a straight to c.
    EXPECT_EQ(w.findAllWithTag("UIBall"), (std::vector<GameObject*>{&a, &c}));
    EXPECT_EQ(w.findWithTag("None"), nullptr);
}

TEST(Objects, ComponentLookupsInChildrenAndParents) {
    World w(quietWorld());
    Journal j;
    auto& root = w.createObject("Root");
    auto& mid = w.createObject("Mid", &root.transform());
    auto& leaf = w.createObject("Leaf", &mid.transform());
    auto& pMid = probe(mid, j, "mid");
    auto& pLeaf = probe(leaf, j, "leaf");
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &pMid);
    // The upward search starts at the object itself, so leaf finds its own probe before mid's.
    EXPECT_EQ(leaf.getComponentInParent<Probe>(), &pLeaf);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(), (std::vector<Probe*>{&pMid, &pLeaf}));
    mid.setActive(false);
    // Switching mid off hides leaf as well, since leaf is inactive through its parent. Passing
    // true below lets the search see inactive objects again.
    EXPECT_EQ(root.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(root.getComponentInChildren<Probe>(true), &pMid);
}

TEST(Transforms, WorldPoseComposesThroughParents) {
    World w(quietWorld());
    auto& parent = w.createObject("P");
    auto& child = w.createObject("C", &parent.transform());
    parent.transform().setLocalPosition({1, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    child.transform().setLocalPosition({0, 0, 2});
    // The parent's quarter turn about y carries local +z to world +x, so the child's (0, 0, 2)
    // becomes (2, 0, 0). Adding the parent's (1, 0, 0) gives x = 3.
    glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 3, 1e-5);
    EXPECT_NEAR(p.z, 0, 1e-5);
    glm::vec3 f = child.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    child.transform().setParent(nullptr);
    // Leaving the parent keeps the world position, so the local one is rewritten from (0, 0, 2) to
    // match it.
    EXPECT_NEAR(child.transform().position().x, 3, 1e-5);
    glm::vec3 e = engine::eulerFromQuat(engine::quatFromEuler({30, 45, 60}));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 60, 1e-3);
}

TEST(Lifecycle, FocusAndQuitReachEveryAwakeComponentInCreationOrder) {
    World w(quietWorld());
    Journal j;
    // B is made before A so that creation order and name order differ, and the expected lines can
    // tell them apart.
    GameObject& b = w.createObject("B");
    GameObject& a = w.createObject("A");
    probe(b, j, "b");
    probe(a, j, "a");
    GameObject& sleeping = w.createObject("Sleeping");
    sleeping.setActive(false);
    probe(sleeping, j, "never awake");
    GameObject& going = w.createObject("Going");
    probe(going, j, "going");
    w.frame(1.f / 60);
    w.destroy(going);  // on its way out: too late to hear of the end
    j.clear();
    w.applicationFocus(false);
    w.applicationQuit();
    // Focus loss reaches both probes before quit reaches either, as these are two separate passes.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"b:Blur", "a:Blur", "b:Quit", "a:Quit"}));
}

// A frame or an immediate scene load asked for from inside a frame would run phases out of order
// and free the objects the running pass walks over: both are refused, and a deferred load is the
// way to change scenes from game code.
TEST(Frame, AFrameOrASceneLoadStartedInsideAFrameIsRefused) {
    ExpectErrors expected("from inside a frame");
    World w(quietWorld());
    Journal j;
    w.registerScene("Next", [&](World& world) { probe(world.createObject("N"), j, "n"); });
    auto& a = probe(w.createObject("A"), j, "a");
    // Starts as true so that the false checked later can come only from the refused load.
    bool loadedNow = true;
    a.onUpdate = [&](Probe& self) {
        // The counter goes up before the nested calls, so even a nested frame that did run would
        // return here instead of recursing without end.
        if (self.counter++ > 0) return;
        w.frame(0.1f);
        loadedNow = w.loadSceneNow("Next");
        w.loadScene("Next");
    };
    EXPECT_FALSE(w.inFrame());
    w.frame(0.1f);
    EXPECT_FALSE(loadedNow);
    // The refused inner frame is not counted, so the count is 1 and not 2.
    EXPECT_EQ(w.time().frameCount, 1);
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "frame was started from inside a frame"));
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "from inside a frame: use loadScene"));
    EXPECT_EQ(w.sceneName(), "Next");  // the deferred load went ahead at the frame's end
    EXPECT_FALSE(w.inFrame());
    EXPECT_TRUE(w.loadSceneNow("Next"));  // and between frames an immediate one is fine
}

#ifndef NDEBUG
// The builds the tests run in keep assertions; a failed one names where and what.
TEST(Assertions, AFailedAssertionThrowsNamingTheConditionAndTheFile) {
    try {
        HOLDFAST_ASSERT(1 + 1 == 3, "arithmetic");
        // Reached only when the assertion lets execution continue, since a failed one leaves the
        // block by throwing.
        FAIL() << "the assertion did not fire";
    } catch (const engine::AssertionFailed& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("1 + 1 == 3"), std::string::npos) << what;
        EXPECT_NE(what.find("lifecycle_test.cpp"), std::string::npos) << what;
        EXPECT_NE(what.find("arithmetic"), std::string::npos) << what;
    }
}
#endif

// What an Update changes in its own pass reaches the components after it in that pass, and a
// component made after a destruction still runs after the older ones.
TEST(Lifecycle, ChangesMadeDuringAnUpdatePassReachLaterComponentsInThatPass) {
    World w(quietWorld());
    Journal j;
    auto& a = w.createObject("A");
    auto& b = w.createObject("B");
    auto& c = w.createObject("C");
    auto& d = w.createObject("D");
    // Kept as references because the test later drives these two directly: a's hook makes the
    // changes, and d is the component switched off and on again.
    Probe& pa = probe(a, j, "a");
    probe(b, j, "b");
    probe(c, j, "c");
    Probe& pd = probe(d, j, "d");
    w.frame(0.1f);
    j.clear();
    c.setActive(false);  // pooled: started, then put away
    w.frame(0.1f);
    EXPECT_EQ(only(j, "Update"), (std::vector<std::string>{"a:Update", "b:Update", "d:Update"}))
        << "c skipped while inactive";

    j.clear();
    pa.onUpdate = [&](Probe& self) {
        if (self.counter++ > 0) return;
        // a runs first, so all three changes fall ahead of their targets' turns: d is dropped, c
        // comes back in its old place, and b's destruction waits for the end of the frame.
        pd.setEnabled(false);
        c.setActive(true);
        w.destroy(b);
    };
    w.frame(0.1f);
    EXPECT_EQ(only(j, "Update"), (std::vector<std::string>{"a:Update", "b:Update", "c:Update"}))
        << "b runs out its frame, c runs again in the pass that woke it, d not once disabled";

    j.clear();
    // E is made after b is gone, yet must run after d: a place freed by b may not move it forward.
    // The re-enabled d likewise returns to its place between c and e.
    probe(w.createObject("E"), j, "e");
    pd.setEnabled(true);
    w.frame(0.1f);
    EXPECT_EQ(only(j, "Update"),
              (std::vector<std::string>{"a:Update", "c:Update", "d:Update", "e:Update"}));
}
