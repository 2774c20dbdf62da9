// The shared pieces of the small test levels.
#include "test_support/level_parts.h"

#include <string>

#include "board/CellElementController.h"
#include "board/GridCell.h"
#include "flow/Resource.h"

namespace testkit {

// Appends to `table` without clearing it, and `maxPower` is inclusive: 4 gives five templates and
// five rows, Ball0 to Ball4. A negative value registers nothing.
void registerTokens(engine::World& world, MergeTable& table, int maxPower, TokenExtra extra) {
    for (int p = 0; p <= maxPower; ++p) {
        const std::string name = "Ball" + std::to_string(p);
        // `p` and `extra` are captured by value because the builder can run after this function
        // has returned.
        world.registerTemplate(name, [p, extra](engine::World& w, engine::GameObject& root) {
            root.setTag("UIBall");
            root.addComponent<CellElementController>().power = p;
            if (extra) extra(p, w, root);
        });
        MergeTable::MergeObjects row;
        row.power = p;
        // The template has to be registered before this lookup can find it.
        row.ball = world.findTemplate(name);
        table.mergeObjects.push_back(row);
    }
    table.setAssetName("MergeTable");
}

Tovik::Common::GameManager& addGameState(engine::World& world, float coins) {
    auto& state = world.createObject("GameState");
    auto& game = state.addComponent<Tovik::Common::GameManager>();
    auto& counter =
        world.createObject("Coins", &state.transform()).addComponent<Tovik::Common::Resource>();
    counter.totalAmount = coins;
    // The coin counter becomes resource 0, the index through which the test worlds read and set
    // coins.
    game.resources.emplace_back(&counter);
    return game;
}

MergeGrid& addBoard(engine::World& world, engine::GameObject& parent, int cellCount,
                    MergeTable& table) {
    auto& board = world.createObject("Board", &parent.transform());
    board.setTag("MergeGrid");
    auto& grid = board.addComponent<MergeGrid>();
    grid.cellCount = cellCount;
    // "Cell" must be registered, with a GridCell on its root, before this runs.
    grid.cell = world.findTemplate("Cell")->getComponent<GridCell>();
    // The grid gets the address of the caller's table, so the table must stay alive while the
    // board uses it.
    grid.mergeScriptable = &table;
    return grid;
}

}  // namespace testkit
