// The board test world.
#include "test_support/board_world.h"

#include "flow/SaveLoadSystem.h"
#include "test_support/level_parts.h"

// Builds a one-scene merge board in a test world and reads its state back for assertions. The
// constructor registers the cell, token and effect templates, then a scene builder that looks them
// up, and loads the scene last, so the order of those steps matters. The builder fills the handles
// that tests go through. One merge table, owned by BoardWorld, is shared by the board and the
// merge resolver.
HOLDFAST_REGISTER_COMPONENT(JoiningCell);

void JoiningCell::Reflect(engine::TypeBuilder<JoiningCell>& t) {
    t.base<GridCell>();
    t.field("sets", &JoiningCell::sets).field("resets", &JoiningCell::resets);
}

// Joins only when an object tagged MergeGrid is found; that object must carry a MergeGrid
// component.
void JoiningCell::Awake() {
    if (engine::GameObject* board = world().findWithTag("MergeGrid"))
        board->getComponent<MergeGrid>()->AddCell(this);
}

BoardWorld::BoardWorld(const std::filesystem::path& dataFolder, BoardOptions opts)
    : world(testWorld(dataFolder)), options(opts), table(std::make_unique<MergeTable>()) {
    world.registerTemplate("Cell", [](engine::World& w, engine::GameObject& root) {
        auto& highlight = w.createObject("Highlight", &root.transform());
        root.addComponent<GridCell>().samePowerEffect = &highlight;
    });
    testkit::registerTokens(world, *table, options.maxPower);
    // Every row gets an effect template of its own, Effect0 to Effect5 for a maxPower of 5.
    // Without `withEffects` the templates still exist and only the row's link to them is left out.
    for (auto& row : table->mergeObjects) {
        const std::string effect = "Effect" + std::to_string(row.power);
        world.registerTemplate(effect, [](engine::World&, engine::GameObject&) {});
        if (options.withEffects) row.mergeEffect = world.findTemplate(effect);
    }

    // The builder captures `this`, so the BoardWorld must stay at its address for as long as the
    // scene can be loaded.
    world.registerScene("Board", [this](engine::World& w) {
        auto& root = w.createObject("Canvas");
        canvas = &root;
        auto& fall = w.createObject("FallButton", &root.transform());
        fallButton = &fall;
        for (int i = 0; i < options.joiningCells; ++i) {
            auto& soldier = w.createObject("Soldier" + std::to_string(i), &root.transform());
            // Spreads the cells out to the left: the first sits at x = -10, the third at x = -12.
            soldier.transform().setPosition({-10.0f - i, 0, 0});
            joining.emplace_back(&soldier.addComponent<JoiningCell>());
        }
        auto& g = testkit::addBoard(w, root, options.cellCount, *table);
        if (options.withFallButton) g.fallButton = &fall;
        grid = &g;
        auto& resolver = w.createObject("MergeManager", &root.transform());
        auto& m = resolver.addComponent<MergeManager>();
        m.mergeObjects = table.get();
        m.canvas = &root;
        manager = &m;
    });
    EXPECT_TRUE(world.loadSceneNow("Board"));
}

std::vector<int> BoardWorld::powers() const {
    std::vector<int> out;
    for (const auto& c : grid->Cells()) out.push_back(c->cellElement ? c->cellElement->power : -1);
    return out;
}

std::vector<std::pair<int, int>> BoardWorld::saved() const {
    std::vector<std::pair<int, int>> out;
    auto data = Tovik::Common::SaveLoadSystem::LoadGrid();
    // No saved data and data without a grid both give an empty list.
    if (data && data->currentGrid)
        for (const auto& e : data->currentGrid->Entries()) out.push_back(e);
    return out;
}

std::vector<std::string> elementStates(const engine::World& world) {
    std::vector<std::string> out;
    for (const auto& o : world.objects()) {
        // An object already marked for destruction can still be in the list, so it is skipped
        // here.
        if (o->destroyPending()) continue;
        if (auto* e = o->getComponent<CellElementController>())
            out.push_back(std::to_string(e->power) + (o->activeInHierarchy() ? "" : "(off)"));
    }
    return out;
}

RaiseCounter::RaiseCounter(engine::World& world, Channel<>& channel) {
    auto& o = world.createObject("Counter");
    owner = &o;
    // The callback writes through `this`, so the counter must not move while the channel can still
    // raise.
    channel.add(o, [this] { ++count; });
}
