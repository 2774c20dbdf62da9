// The soldier test level.
#include "defence/soldier_fixture.h"

#include "board/GridCell.h"
#include "engine/anim/animator.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "flow/GameManager.h"
#include "flow/Resource.h"
#include "test_support/level_parts.h"

// Builds a small merge-and-shoot level with three soldiers, a token board and the soldier shop,
// and gives tests short calls to act on it and read it. The constructor stores settings and
// registers templates first, then loads the "Soldiers" scene, whose builder fills the handles that
// the other methods use. Each load of that scene replaces those handles, while the settings and
// both tables carry over. Methods that act on the board run some frames themselves, so their
// results can be read at once.
SoldierWorld::SoldierWorld(SoldierOptions opts)
    : world(testWorld(dir.path())),
      options(std::move(opts)),
      mergeTable(std::make_unique<MergeTable>()),
      weaponTable(std::make_unique<FallTable>()) {
    // Stored values must be in place before the scene loads, because the shop takes its starting
    // count and price from them.
    for (const auto& [key, value] : options.settings) world.settings().setInt(key, value);
    world.registerTemplate(
        "Cell", [](engine::World&, engine::GameObject& root) { root.addComponent<GridCell>(); });
    testkit::registerTokens(world, *mergeTable, 5);
    for (int p = 1; p <= options.weaponPowers; ++p) {
        const std::string name = "Gun" + std::to_string(p);
        // A weapon template can stay empty, as weaponsOf identifies a weapon by object name alone:
        // power 2 gives "Gun2".
        world.registerTemplate(name, [](engine::World&, engine::GameObject&) {});
        FallTable::FallObjects row;
        row.power = p;
        row.ball = world.findTemplate(name);
        weaponTable->fallObjects.push_back(row);
    }
    weaponTable->setAssetName("WeaponTable");

    // The builder captures this and runs again at every load, so the SoldierWorld must stay at the
    // same address for as long as its world can load scenes.
    world.registerScene("Soldiers", [this](engine::World& w) {
        soldiers.clear();  // a scene loaded again builds them anew
        soldierCells.clear();
        testkit::addGameState(w, options.coins);
        w.createObject("Level").addComponent<ShopTestLevel>();

        auto& canvas = w.createObject("Canvas");
        grid = &testkit::addBoard(w, canvas, options.cellCount, *mergeTable);
        auto& resolver = w.createObject("MergeManager", &canvas.transform());
        auto& m = resolver.addComponent<MergeManager>();
        m.mergeObjects = mergeTable.get();
        m.canvas = &canvas;

        std::vector<engine::GameObject*> soldierObjects;
        for (int i = 0; i < 3; ++i) {
            auto& o = w.createObject("Soldier" + std::to_string(i));
            // Only soldier 0 is owned at first. The others stay switched off until the shop
            // activates them, on a purchase or from the stored count.
            o.setActive(i == 0);
            auto& soldier = o.addComponent<Soldier>();
            soldier.weapons = weaponTable.get();
            auto& model = w.createObject("Model", &o.transform());
            model.addComponent<engine::Animator>().controller = "soldier";
            soldier.hand = &w.createObject("Hand", &model.transform());
            auto& vest = w.createObject("Vest", &model.transform());
            vest.setActive(false);
            soldier.vest = &vest;
            auto& up =
                w.createObject("LevelUp", &o.transform()).addComponent<engine::ParticleSystem>();
            // The effect must wait for the soldier to play it, not start by itself when the
            // soldier appears.
            up.playOnAwake = false;
            soldier.weaponUpParticles = &up;
            // Cells and soldiers are added in the same pass, so soldierCells[i] belongs to
            // soldiers[i].
            soldierCells.emplace_back(
                &w.createObject("Cell", &o.transform()).addComponent<SoldierCell>());
            soldiers.emplace_back(&soldier);
            soldierObjects.push_back(&o);
        }

        auto& b = w.createObject("BuySoldier", &canvas.transform());
        auto& buyButton = b.addComponent<engine::Button>();
        w.createObject("Label", &b.transform()).addComponent<engine::Text>();
        button = &buyButton;
        auto& s = w.createObject("SoldierShop").addComponent<SoldierManager>();
        // Soldier 0 is never for sale, so the shop's two slots take indices 1 and 2.
        s.soldier1 = soldierObjects[1];
        s.soldier2 = soldierObjects[2];
        s.button = &buyButton;
        s.prices = options.prices;
        shop = &s;
    });
    // A constructor cannot use the ASSERT macros, which return a value-less result from the
    // function, so a failed load is only recorded here.
    EXPECT_TRUE(world.loadSceneNow("Soldiers"));
    frames(1);
}

float SoldierWorld::coins() const {
    return Tovik::Common::GameManager::Instance().GetResource(0);
}

// Writes the amount straight into the resource and raises no channel. A test that then looks at
// the button has to trigger its refresh.
void SoldierWorld::setCoins(float amount) {
    Tovik::Common::GameManager::Instance().resources[0]->totalAmount = amount;
}

std::string SoldierWorld::label() const {
    return button->gameObject().getComponentInChildren<engine::Text>()->text;
}

// The target cell is picked before AddCell runs, since afterwards it would no longer be empty.
// This relies on AddCell filling the first free, unheld board cell in the order of Cells(). On a
// full board the test is marked failed and an empty handle comes back.
engine::Handle<CellElementController> SoldierWorld::buy(int power) {
    engine::Handle<GridCell> empty;
    for (const auto& c : grid->Cells())
        if (!c.as<SoldierCell>() && c->IsEmpty() && !c->IsHeld()) {
            empty = c;
            break;
        }
    EXPECT_TRUE(empty) << "no empty board cell";
    if (!empty) return {};
    grid->AddCell(power);
    frames(20);
    return empty->cellElement;
}

// The element must be a live token, as it is used without a check; the frames afterwards let the
// move settle.
void SoldierWorld::drop(engine::Handle<CellElementController> element,
                        engine::Handle<GridCell> cell) {
    element->MoveElement(cell);
    frames(5);
}

std::vector<std::string> SoldierWorld::weaponsOf(int soldier) const {
    std::vector<std::string> out;
    for (engine::Transform* t : soldiers.at(soldier)->hand->transform().children())
        if (!t->gameObject().destroyPending()) out.push_back(t->gameObject().name());
    return out;
}

std::vector<std::string> SoldierWorld::triggersOf(int soldier) const {
    // Read from the model itself: a soldier not yet owned has not started and holds none.
    return soldiers.at(soldier)
        ->gameObject()
        .getComponentInChildren<engine::Animator>(true)
        ->triggerHistory();
}

engine::Handle<GridCell> SoldierWorld::boardCell(int index) const {
    int seen = 0;
    // The index counts board cells alone: for a soldier cell the && stops before seen++ runs. With
    // one soldier cell ahead of two board cells, index 1 gives the second board cell.
    for (const auto& c : grid->Cells())
        if (!c.as<SoldierCell>() && seen++ == index) return c;
    ADD_FAILURE() << "no board cell " << index;
    return {};
}

// Reads the vest's own flag, so the answer does not depend on whether the soldier is switched on.
bool SoldierWorld::vestShown(int soldier) const {
    return soldiers.at(soldier)->vest->activeSelf();
}
