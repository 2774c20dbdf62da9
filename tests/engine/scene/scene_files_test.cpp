// Scene, template and data files: every field kind, references, bindings, templates and layers.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/probe.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/field_kinds.h"
#include "test_support/temp_dir.h"

using engine::AssetStore;
using engine::GameObject;
using engine::World;

namespace {

// Loads scene, template and layer files through AssetStore and inspects the objects that result.
// The kinds fixtures feed the tests of fields, bindings and template copies, with FieldKinds
// recording the calls it receives. Smaller tests write their files to a temporary folder or hand
// JSON straight to a LayerTable. A store has to be opened on a folder before the world can load
// scenes from it, and opening another folder replaces the layers and collision rules in force.
const std::filesystem::path kKinds = std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/kinds";

// Returns the first root with this name, or null when there is none, and it does not look at
// children.
GameObject* root(World& w, const std::string& name) {
    for (GameObject* r : w.roots())
        if (r->name() == name) return r;
    return nullptr;
}

}  // namespace

TEST(SceneFiles, EveryFieldKindIsReadAndEveryReferenceResolvedBeforeWaking) {
    World w(quietWorld());
    w.service<AssetStore>().open(kKinds);
    // A failed load leaves its reason in the log, so the last line is printed with the failure.
    ASSERT_TRUE(w.loadSceneNow("Kinds")) << w.log().lines().back().text;

    GameObject* holder = root(w, "Holder");
    GameObject* other = root(w, "Other");
    GameObject* later = root(w, "Later");
    ASSERT_TRUE(holder && other && later);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->layer(), 5);
    // An inactive object can still be the target of references, as the object and place fields
    // below show.
    EXPECT_FALSE(later->activeSelf());
    EXPECT_EQ(holder->transform().localPosition(), glm::vec3(1, 2, 3));
    // The angle is compared with a tolerance because rotations and Euler angles are converted with
    // rounding.
    EXPECT_NEAR(holder->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(holder->transform().localScale(), glm::vec3(2));

    auto* k = holder->getComponent<FieldKinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -7);
    EXPECT_FLOAT_EQ(k->f, 0.25f);
    EXPECT_EQ(k->s, "hello");
    EXPECT_EQ(k->facing, Facing::West);
    EXPECT_EQ(k->v2, glm::vec2(1, 2));
    EXPECT_EQ(k->v3, glm::vec3(3, 4, 5));
    EXPECT_NEAR(engine::eulerFromQuat(k->q).x, 90, 1e-3);
    EXPECT_EQ(k->color, (engine::Color{0.5f, 0.25f, 1, 1}));
    EXPECT_EQ(k->object.get(), later);  // named further down the file
    EXPECT_EQ(k->place.get(), &later->transform());
    EXPECT_EQ(k->other.get(), other->getComponent<FieldKinds>());
    // The handle points at the template itself, not at a copy made from it.
    EXPECT_EQ(k->prefab.get(), w.findTemplate("Element"));
    EXPECT_EQ(k->list, (std::vector<float>{1.5f, 2.5f}));
    // The third entry is an empty reference. It keeps its place in the list instead of being
    // dropped, so the size stays 3. The second entry shows that a component may refer to itself.
    ASSERT_EQ(k->peers.size(), 3u);
    EXPECT_EQ(k->peers[1].get(), k);
    EXPECT_EQ(k->peers[2].get(), nullptr);
    EXPECT_EQ(k->row.power, 9);
    EXPECT_EQ(k->row.prefab.get(), w.findTemplate("Element"));
    ASSERT_EQ(k->rows.size(), 2u);
    EXPECT_EQ(k->rows[1].label, "two");
    EXPECT_TRUE(k->referencesAtAwake());
    // A component switched off in the file is still found by getComponent and still resolves as
    // the target of a reference.
    EXPECT_FALSE(other->getComponent<FieldKinds>()->enabled());

    // One data asset, shared by every reference, with its own references resolved.
    ASSERT_NE(k->table.get(), nullptr);
    EXPECT_EQ(k->table.get(), other->getComponent<FieldKinds>()->table.get());
    EXPECT_EQ(k->table->assetName(), "Powers");
    EXPECT_FLOAT_EQ(k->table->scale, 2);
    ASSERT_EQ(k->table->rows.size(), 2u);
    EXPECT_EQ(k->table->rows[0].prefab.get(), w.findTemplate("Element"));
    // The template's reference leads to the same asset object as the scene's references do.
    EXPECT_EQ(w.findTemplate("Element")->getComponent<FieldKinds>()->table.get(), k->table.get());
}

TEST(SceneFiles, ChannelAndClickBindingsCallEveryArgumentKindInOrder) {
    World w(quietWorld());
    w.service<AssetStore>().open(kKinds);
    ASSERT_TRUE(w.loadSceneNow("Kinds"));
    auto* k = root(w, "Holder")->getComponent<FieldKinds>();
    auto* other = root(w, "Other")->getComponent<FieldKinds>();
    std::vector<std::string> order;
    k->changed.add(*k, [&](int) { order.push_back("code listener"); });
    // The 3 goes to listeners added in code. The binding from the file carries its own argument,
    // which is why the other object records "int 42".
    k->changed.raise(3);
    EXPECT_EQ(order, std::vector<std::string>{"code listener"});
    // These strings come from Ping and the Take methods, in the order the bindings ran. The float
    // has six decimals because std::to_string writes it that way.
    EXPECT_EQ(other->calls(),
              (std::vector<std::string>{"Ping", "bool true", "int 42", "float 1.500000",
                                        "string hi", "object Later", "component Holder"}));
    // The click binding passes an empty object reference, recorded as "object none". It is the
    // only entry on this component, so raising changed called nothing here.
    k->clicks.invoke(w.log());
    EXPECT_EQ(k->calls(), std::vector<std::string>{"object none"});
}

TEST(SceneFiles, TemplatesAreBuiltOnceFromTheirFileAndCopiesRemapTheirOwnParts) {
    World w(quietWorld());
    w.service<AssetStore>().open(kKinds);
    GameObject* t = w.findTemplate("Element");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(w.findTemplate("Element"), t);
    EXPECT_TRUE(t->isTemplate());
    EXPECT_FALSE(t->activeInHierarchy());
    // The value is set before the copies are made, since a copy takes what the template holds at
    // that moment.
    t->getComponent<FieldKinds>()->i = 11;  // copies carry the template's current values

    GameObject& a = w.instantiate(*t);
    GameObject& b = w.instantiate(*t);
    for (GameObject* copy : {&a, &b}) {
        auto* k = copy->getComponent<FieldKinds>();
        ASSERT_EQ(copy->transform().childCount(), 1);
        // The child belongs to this copy, so comparing handles with it tells a remapped reference
        // from one that still points into the template.
        GameObject& badge = copy->transform().child(0)->gameObject();
        EXPECT_EQ(copy->tag(), "UIBall");
        EXPECT_EQ(copy->transform().localScale(), glm::vec3(0.5f));
        EXPECT_EQ(k->i, 11);
        EXPECT_EQ(k->object.get(), &badge);
        EXPECT_EQ(k->place.get(), &badge.transform());
        EXPECT_EQ(k->other.get(), k);
        EXPECT_EQ(k->table.get(),
                  t->getComponent<FieldKinds>()->table.get());  // shared, not copied
        EXPECT_TRUE(k->isActiveAndEnabled());
        // The raised value is 0 but the binding passes its own 1. The list must hold exactly one
        // entry, so a binding in the first copy that also reached the second would show up on the
        // next pass.
        k->changed.raise(0);
        EXPECT_EQ(k->calls(), std::vector<std::string>{"int 1"});  // the copy's binding, to itself
    }
    // Confirms that the two copies do not share a part.
    EXPECT_NE(a.getComponent<FieldKinds>()->object.get(),
              b.getComponent<FieldKinds>()->object.get());
}

TEST(SceneFiles, AFileMayNameATemplateMadeInCode) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes/UsesCode.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "FieldKinds",
              "fields": {"prefab": {"template": "CodeCoin"}}}]}]})";
    World w(quietWorld());
    w.service<AssetStore>().open(dir.path());
    // The temporary folder has no templates in it, so the name can be found only because this line
    // registers it before the scene is loaded.
    w.registerTemplate("CodeCoin", [](World&, GameObject&) {});
    ASSERT_TRUE(w.loadSceneNow("UsesCode")) << w.log().lines().back().text;
    EXPECT_EQ(root(w, "A")->getComponent<FieldKinds>()->prefab.get(), w.findTemplate("CodeCoin"));
}

TEST(SceneFiles, UnknownTemplatesAndAssetsAreNoneWithAReason) {
    World w(quietWorld());
    auto& store = w.service<AssetStore>();
    store.open(kKinds);
    std::string error;
    EXPECT_EQ(store.templateObject("Nope", error), nullptr);
    EXPECT_NE(error.find("templates/Nope.json"), std::string::npos) << error;
    // A name with path parts is refused for its form, and the reason says so instead of speaking
    // of a file that was not found.
    EXPECT_EQ(store.asset("../scenes/Kinds", error), nullptr);
    EXPECT_NE(error.find("not a plain name"), std::string::npos) << error;
    EXPECT_EQ(store.asset("Powers", error), store.asset("Powers", error));
}

TEST(SceneFiles, ATableOfLayersInTheAssetsFolderNamesTheLayers) {
    World w(quietWorld());
    auto& store = w.service<AssetStore>();
    store.open(std::filesystem::path(HOLDFAST_FIXTURES_DIR) / "scenes/driver");
    EXPECT_EQ(store.layers().number("Probes"), 8);
    EXPECT_EQ(store.layers().number("Water"), std::nullopt);  // replaced, not merged
    EXPECT_EQ(store.layers().name(8), "Probes");
    // A layer without a name is shown as its number.
    EXPECT_EQ(store.layers().name(30), "30");
    store.open(HOLDFAST_ASSETS_DIR);
    for (const char* game :
         {"Default", "UI", "Cell", "Element", "Soldier", "Enemy", "Wall", "Projectile"})
        EXPECT_TRUE(store.layers().number(game)) << game;

    engine::LayerTable t;
    // read returns the reason for a refusal, or an empty string when it accepts the table. The
    // three tables here fail for different reasons: two names for layer 0, a number beyond 31, and
    // no Default layer.
    EXPECT_NE(t.read({{"layers", {{"Default", 0}, {"A", 0}}}}).find("already named"),
              std::string::npos);
    EXPECT_NE(t.read({{"layers", {{"Default", 0}, {"A", 32}}}}).find("0 to 31"), std::string::npos);
    EXPECT_NE(t.read({{"layers", {{"A", 1}}}}).find("Default"), std::string::npos);
    EXPECT_EQ(t.number("A"), std::nullopt);  // a refused table leaves the old one
}

TEST(SceneFiles, TheLayerTableSaysWhichLayersPair) {
    engine::LayerTable t;
    const nlohmann::json names = {{"Default", 0}, {"Enemy", 11}, {"Wall", 12}, {"Shot", 13}};
    // Wall is the only layer with a list, and that list holds just Enemy, so Wall pairs with Enemy
    // and nothing else.
    ASSERT_EQ(t.read({{"layers", names}, {"collisions", {{"Wall", {"Enemy"}}}}}), "");
    const auto& m = t.collisionMasks();
    // Bit b of the mask for layer a says whether the two collide, so pairs(12, 11) reads bit 11 of
    // m[12].
    auto pairs = [&](int a, int b) { return ((m[a] >> b) & 1u) != 0; };
    EXPECT_TRUE(pairs(12, 11));
    EXPECT_TRUE(pairs(11, 12));
    EXPECT_FALSE(pairs(12, 13));
    EXPECT_FALSE(pairs(13, 12));  // both ways
    EXPECT_FALSE(pairs(12, 12));  // itself only when listed
    EXPECT_TRUE(pairs(13, 0));    // unlisted layers see every layer
    EXPECT_TRUE(t.restrictsCollisions());

    struct Bad {
        nlohmann::json collisions;
        const char* says;
    };
    // The expected texts give the place of the fault. In the third case Enemy is a known layer and
    // Nope is not, so the message points at index 1.
    for (const Bad& bad : {Bad{{{"Wall", "Enemy"}}, "collisions.Wall: expected a list"},
                           Bad{{{"Nope", {"Enemy"}}}, "collisions.Nope: no layer"},
                           Bad{{{"Wall", {"Enemy", "Nope"}}}, "collisions.Wall[1]: no layer"},
                           Bad{{{"Wall", {3}}}, "collisions.Wall[0]: expected a layer name"},
                           Bad{{"Wall"}, "collisions: expected an object"}}) {
        // A fresh table for each case means that a restriction found afterwards could only have
        // come from the refused input. The layer names are valid here, so it is the collisions
        // part that causes the refusal.
        engine::LayerTable u;
        const std::string error = u.read({{"layers", names}, {"collisions", bad.collisions}});
        EXPECT_NE(error.find(bad.says), std::string::npos) << error;
        EXPECT_FALSE(u.restrictsCollisions());  // refused whole
    }

    // Opening a folder applies its table to the physics; one without a table puts it back.
    TempDir tmp;
    const std::filesystem::path folder = tmp.path();
    {
        // The inner block closes the stream, so the text is on disk before the store opens the
        // folder.
        std::ofstream f(folder / "layers.json");
        f << R"({"layers": {"Default": 0, "Enemy": 11, "Wall": 12}, "collisions": {"Wall": ["Enemy"]}})";
    }
    World w(quietWorld());
    auto& store = w.service<AssetStore>();
    store.open(folder);
    auto& physics = w.system<engine::PhysicsWorld>();
    // Wall lists only Enemy, so it passes through Default until another folder is opened.
    EXPECT_FALSE(physics.layersCollide(12, 0));
    EXPECT_TRUE(physics.layersCollide(12, 11));
    store.open(HOLDFAST_ASSETS_DIR);
    EXPECT_TRUE(physics.layersCollide(12, 0));
}
