// The board level through the real executable: buy two tokens, drag one onto the other, read
// the merged token, quit, start again and find it restored.
#include <gtest/gtest.h>

#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

// Plays the board through JSON commands sent to the real executable and reads the results back
// from component fields. The helpers build on one checked send, and a token is reached by
// following the reference its cell holds. The first process must quit and be waited for before the
// second starts on the same data folder, so what the second one reports can only come from the
// saved files.
std::vector<std::string> levelArgs(const TempDir& data) {
    return {"--headless", "--driver",
            "--assets",   std::string(HOLDFAST_FIXTURES_DIR) + "/board",
            "--data-dir", data.path().string(),
            "--scene",    "BoardLevel"};
}

// A refused command is reported with its reply but does not stop the test, since EXPECT lets the
// function go on and return the answer.
json ok(DriverProcess& d, const json& command) {
    json a = d.send(command);
    EXPECT_EQ(a["ok"], true) << command.dump() << " -> " << a.dump();
    return a;
}

json get(DriverProcess& d, const std::string& path, const std::string& component,
         const std::string& field) {
    return ok(
        d, {{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}})["value"];
}

std::string cellPath(int i) {
    return "Canvas/Board/Cell[" + std::to_string(i) + "]";
}

// The power of the token in cell i, or -1 when the cell is empty.
int powerIn(DriverProcess& d, int i) {
    // The field reads as null for an empty cell and otherwise as the path of the token, which the
    // second read uses.
    const json element = get(d, cellPath(i), "GridCell", "cellElement");
    if (element.is_null()) return -1;
    return get(d, element.get<std::string>(), "CellElementController", "power").get<int>();
}

json centreOf(DriverProcess& d, const std::string& path) {
    const json s = ok(d, {{"cmd", "screen"}, {"path", path}});
    return json::array({s["x"], s["y"]});
}

}  // namespace

TEST(BoardLevelDriver, BuyTwoDragOneOntoTheOtherAndTheMergeSurvivesARestart) {
    TempDir data;
    {
        DriverProcess d(levelArgs(data));
        ok(d, {{"cmd", "frames"}, {"n", 2}});
        ok(d, {{"cmd", "call"},
               {"path", "Input"},
               {"component", "MobileControls"},
               {"op", "StartGame"},
               {"arg", true}});
        ok(d, {{"cmd", "click"}, {"path", "HUD/BuyButton"}});
        ok(d, {{"cmd", "click"}, {"path", "HUD/BuyButton"}});
        ok(d, {{"cmd", "frames"}, {"n", 20}});
        // The buys fill cells 0 and 1 in order, each with a token of power 1.
        EXPECT_EQ(powerIn(d, 0), 1);
        EXPECT_EQ(powerIn(d, 1), 1);
        EXPECT_EQ(get(d, "Canvas/Board", "MergeGrid", "_gridCells").size(), 12u);

        ok(d, {{"cmd", "drag"},
               {"from", centreOf(d, cellPath(0))},
               {"to", centreOf(d, cellPath(1))},
               {"frames", 6}});
        ok(d, {{"cmd", "frames"}, {"n", 5}});
        // The dragged token leaves cell 0 and cell 1 rises from 1 to 2. The tag search then shows
        // that one token object remains, not two stacked in a cell.
        EXPECT_EQ(powerIn(d, 0), -1);
        EXPECT_EQ(powerIn(d, 1), 2);
        EXPECT_EQ(ok(d, {{"cmd", "find"}, {"tag", "UIBall"}})["paths"].size(), 1u);
        // Saved under the key of the board's own cell 1.
        EXPECT_EQ(get(d, "Canvas/Board", "MergeGrid", "_currentCell"), json::parse("[[10001, 2]]"));
        ok(d, {{"cmd", "quit"}});
        EXPECT_EQ(d.wait(), 0);
    }
    DriverProcess d(levelArgs(data));
    ok(d, {{"cmd", "frames"}, {"n", 5}});
    EXPECT_EQ(powerIn(d, 0), -1);
    EXPECT_EQ(powerIn(d, 1), 2);
    const json label = ok(d, {{"cmd", "find"}, {"name", "Label"}})["paths"];
    // The count is asserted because the next line indexes the first entry.
    ASSERT_EQ(label.size(), 1u);
    EXPECT_EQ(get(d, label[0].get<std::string>(), "Text", "text"), "2");
}
