// Scenes built on base scenes and objects copied from templates with overrides: what the built
// scene holds, and every way a composed file is refused with its file and JSON path.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/driver/driver_probe.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/transform.h"
#include "test_support/temp_dir.h"
#include "test_support/test_world.h"

using engine::AssetStore;
using engine::DriverProbe;
using engine::GameObject;
using engine::World;

namespace {
// Scenes in this folder must pass as a whole: the first test also runs the folder check on it and
// expects an empty problem list, so a faulty fixture added here fails that test.
const std::filesystem::path kGood = std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/compose";
// Holds the refused scenes together with a sound "Base", because the run-time test needs a good
// scene and bad ones from the one folder its store has open.
const std::filesystem::path kBad =
    std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/compose_bad";

// Returns the first object with that name, or nullptr. The pointer is borrowed from the world, so
// look the object up again after a load instead of keeping it.
GameObject* named(World& w, const std::string& name) {
    for (const auto& o : w.objects())
        if (o->name() == name) return o.get();
    return nullptr;
}
}  // namespace

// Three layers are at work: "Grand" on a middle scene on a base. The values are chosen so that
// each shows which layer it came from, such as count 9 on the copy against 1 in its template.
TEST(SceneComposition, BasesFoldInnermostFirstAndTemplateCopiesTakeTheirOverrides) {
    World w(quietWorld());
    w.service<AssetStore>().open(kGood);
    ASSERT_TRUE(w.loadSceneNow("Grand"));

    // Changed by the middle scene: renamed, one field set, the others kept from the base.
    GameObject* boss = named(w, "Boss");
    ASSERT_NE(boss, nullptr);
    // The rename has to act on the base's own object; a second object added beside the old one
    // would leave "Keeper" findable.
    EXPECT_EQ(named(w, "Keeper"), nullptr);
    EXPECT_EQ(boss->getComponent<DriverProbe>()->count, 5);
    EXPECT_TRUE(boss->getComponent<DriverProbe>()->flag);
    EXPECT_TRUE(boss->transform().children().empty());  // "spare" removed

    // Added by the middle scene as a template copy, then changed again by the outer one.
    GameObject* tok = named(w, "Tok");
    ASSERT_NE(tok, nullptr);
    const DriverProbe* probe = tok->getComponent<DriverProbe>();
    EXPECT_EQ(probe->count, 9);
    EXPECT_FLOAT_EQ(probe->value, 2.5f);  // the template's own value where nothing overrides
    // The copy's peer lies outside the template, on an object that came from the base, so it can
    // be resolved only against the composed scene.
    EXPECT_EQ(probe->peer.get(), boss->getComponent<DriverProbe>());  // scene ids resolve
    // Has to stop the test on failure, since the next line indexes the first child.
    ASSERT_EQ(tok->transform().children().size(), 1u);
    EXPECT_EQ(probe->target.get(), &tok->transform().children()[0]->gameObject());  // own parts
    EXPECT_EQ(tok->transform().localPosition(), glm::vec3(1, 2, 3));

    // An inactive object is still in the world's object list, so the lookup finds it; the
    // assertion guards the dereference that follows.
    ASSERT_NE(named(w, "Extra"), nullptr);
    EXPECT_FALSE(named(w, "Extra")->activeSelf());

    // The template itself is untouched by the copy's overrides.
    std::string error;
    // The copy's count ended at 9. Reading 1 here shows that the overrides went into the copy and
    // not into the template that later copies start from.
    EXPECT_EQ(
        w.service<AssetStore>().templateObject("Token", error)->getComponent<DriverProbe>()->count,
        1);
    EXPECT_EQ(engine::checkAssetFolder(kGood).problems, std::vector<std::string>{});
}

// Each case lists fragments that must all occur in the message, usually the file with its JSON
// path and then the reason. Matching fragments leaves the wording between them free.
TEST(SceneComposition, EachBadCompositionIsRefusedWithFileAndPath) {
    struct Case {
        const char* scene;
        std::vector<std::string> says;
    };
    // The misspelt "cuont" has to match the fixtures, as it is the unknown field being refused.
    // CycleA is reported under CycleB.json because that file's base closes the loop: CycleA names
    // CycleB, which names CycleA again.
    const std::vector<Case> cases = {
        {"UnknownTemplate", {"scenes/UnknownTemplate.json: objects[0].template: ", "\"Nope\""}},
        {"TemplateLacksField",
         {"scenes/TemplateLacksField.json: objects[0].fields.DriverProbe.cuont: ",
          "DriverProbe has no field \"cuont\""}},
        {"TemplateLacksComponent",
         {"objects[1].fields.Camera: ", "the template \"Token\" has no component Camera"}},
        {"TemplateUnknownKey", {"objects[0].components: ", "unknown key in a copy of a template"}},
        {"UnknownBase", {"scenes/UnknownBase.json: base: ", "unknown base scene \"Nowhere\""}},
        {"CycleA", {"scenes/CycleB.json: base: ", "a cycle of bases: CycleA -> CycleB -> CycleA"}},
        {"Self", {"scenes/Self.json: base: ", "a cycle of bases: Self -> Self"}},
        // A refusal inside a base names the base's file, where the fault is.
        {"OnBrokenBase", {"scenes/UnknownBase.json: base: ", "\"Nowhere\""}},
        {"ChangeUnknownId",
         {"scenes/ChangeUnknownId.json: changes.ghost: ", "no object with the id \"ghost\""}},
        {"ChangeUnknownField",
         {"scenes/ChangeUnknownField.json: changes.keeper.fields.DriverProbe.cuont: ",
          "DriverProbe has no field \"cuont\""}},
        {"ChangeLacksComponent",
         {"changes.extra.fields.DriverProbe: ", "\"Extra\" has no component DriverProbe"}},
        {"RemoveUnknown", {"scenes/RemoveUnknown.json: remove[0]: ", "\"ghost\""}},
        {"BaseUnknownKey", {"scenes/BaseUnknownKey.json: objectz: ", "unknown key"}},
        {"UsesNested", {"templates/Nested.json: children[0].template: ", "cannot hold copies"}},
    };
    World w(quietWorld());
    auto& store = w.service<AssetStore>();
    store.open(kBad);
    for (const Case& c : cases) {
        // Checks the scene without making it the world's current one, so the cases can share one
        // world and store.
        const std::string message = store.checkScene(c.scene);
        for (const std::string& part : c.says)
            EXPECT_NE(message.find(part), std::string::npos)
                << c.scene << ": \"" << message << "\" lacks \"" << part << "\"";
    }
    // The folder check reports each of them (and the nested template), and passes the base.
    const engine::AssetCheckReport report = engine::checkAssetFolder(kBad);
    // Fourteen cases make 16 expected problems. The nested template adds one, and CycleB.json
    // takes part in the cycle without a row of its own. A new bad fixture without a row changes
    // the 2.
    EXPECT_EQ(report.problems.size(), cases.size() + 2)
        << ::testing::PrintToString(report.problems);
}

TEST(SceneComposition, ABadCompositionAtRunTimeKeepsTheRunningScene) {
    ExpectErrors expected("cannot load scene");
    World w(quietWorld());
    w.service<AssetStore>().open(kBad);
    ASSERT_TRUE(w.loadSceneNow("Base"));
    w.frame(0.1f);
    // One failure of each kind: in the chain of bases, in a template copy and in a change to a
    // base's object.
    for (const char* bad : {"CycleA", "UnknownTemplate", "ChangeUnknownField"}) {
        w.loadScene(bad);
        // The request made by loadScene is given a frame to be carried out before the checks;
        // loadSceneNow answers in its return value instead.
        w.frame(0.1f);
        EXPECT_EQ(w.sceneName(), "Base") << bad;
        // The scene's name alone would not show that its objects survived, so one of them is
        // looked up as well.
        EXPECT_NE(named(w, "Keeper"), nullptr) << bad;
    }
}

// The store is opened once and stays open while files change under it, so anything it keeps from
// an earlier load must not hide a newer Base, Mid or Top.
TEST(SceneComposition, AChangeToAnyFileOfTheChainReachesTheNextLoad) {
    ExpectErrors expected("cannot load scene");
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    auto write = [&](const char* scene, const char* text) {
        // The stream is a temporary, closed at the end of the statement, so the text is written
        // out before the next load reads it. An existing file is replaced.
        std::ofstream(dir.path() / "scenes" / (std::string(scene) + ".json")) << text;
    };
    write("Base", R"({"objects": [{"name": "A", "id": "a"}]})");
    write("Mid", R"({"base": "Base", "changes": {"a": {"name": "FromMid"}}})");
    write("Top", R"({"base": "Mid", "objects": [{"name": "T"}]})");
    World w(quietWorld());
    w.service<AssetStore>().open(dir.path());
    // Joins the root names in order with a space after each, which is why the expected strings end
    // in a space. The base's objects come before those the outer scene adds.
    auto roots = [&] {
        std::string names;
        for (const GameObject* o : w.roots()) names += o->name() + " ";
        return names;
    };
    ASSERT_TRUE(w.loadSceneNow("Top"));
    EXPECT_EQ(roots(), "FromMid T ");

    struct Step {
        const char* scene;
        const char* text;  // nullptr: the file is removed
        const char* roots;
        const char* refusal;  // empty when the scene loads
    };
    // The steps build on each other, so their order matters. Dropping the id from Base breaks
    // Mid's change, and the roots stay "M B " from the step before. With the id back but B gone,
    // the load gives "M ", which then also outlasts the removal of Base.
    const Step steps[] = {
        {"Base", R"({"objects": [{"name": "A", "id": "a"}, {"name": "B"}]})", "FromMid B T ", ""},
        {"Mid", R"({"base": "Base", "changes": {"a": {"name": "M"}}})", "M B T ", ""},
        {"Top", R"({"base": "Mid"})", "M B ", ""},
        {"Base", R"({"objects": [{"name": "A"}]})", "M B ",
         "scenes/Mid.json: changes.a: the base has no object with the id \"a\""},
        {"Base", R"({"objects": [{"name": "A", "id": "a"}]})", "M ", ""},
        {"Base", nullptr, "M ", "scenes/Mid.json: base: unknown base scene \"Base\""},
    };
    for (const Step& step : steps) {
        if (step.text)
            write(step.scene, step.text);
        else
            std::filesystem::remove(dir.path() / "scenes" / (std::string(step.scene) + ".json"));
        const bool refused = *step.refusal != 0;
        EXPECT_EQ(w.loadSceneNow("Top"), !refused) << step.scene << " " << step.roots;
        // After a refusal this compares with the scene of the last successful load, which has to
        // be still in place.
        EXPECT_EQ(roots(), step.roots) << step.scene;
        if (refused) {
            // The two refusals differ in text, so a line logged for the first cannot satisfy the
            // check for the second.
            EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, step.refusal)) << step.refusal;
        }
    }
}
