// The driver's read-only questions asked in process: each answers as its command would.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/driver/driver.h"
#include "engine/driver/driver_probe.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Builds a small tree in which names repeat and some objects are inactive, then lets each test put
// one question twice: as a JSON command and as a direct call on the same driver. In paths, the
// first of several siblings with one name goes without an index and the second is written with
// [1]; roots follow the same rule.
class DriverReads : public ::testing::Test {
  protected:
    void SetUp() override {
        // Board/{Cell, Cell[1]/Token, Hidden/Deep}, Board[1] (a second root of that name), Off.
        GameObject& board = world.createObject("Board");
        GameObject& first = world.createObject("Cell");
        first.transform().setParent(&board.transform());
        GameObject& second = world.createObject("Cell");
        second.transform().setParent(&board.transform());
        GameObject& token = world.createObject("Token");
        token.transform().setParent(&second.transform());
        probe = &token.addComponent<DriverProbe>();
        probe->count = 7;
        // The target is the second Cell, so reading this field must give the path "Board/Cell[1]".
        probe->target = Handle<GameObject>(&second);
        GameObject& hidden = world.createObject("Hidden");
        hidden.transform().setParent(&board.transform());
        world.createObject("Deep").transform().setParent(&hidden.transform());
        // Only the parent is switched off. Deep keeps its own active flag and is hidden through
        // Hidden alone.
        hidden.setActive(false);
        world.createObject("Board");
        world.createObject("Off").setActive(false);
    }

    Json send(const Json& cmd) { return driver.handle(cmd); }

    // The world must stay declared before the driver, which is built from it; members are
    // initialised in the order of declaration.
    World world;
    Driver driver{world, 1.f / 60};
    DriverProbe* probe = nullptr;
};

// The command's answer decides what is expected of the direct call: the same value when it
// succeeds, or a DriverError when it fails.
TEST_F(DriverReads, FieldAnswersWhatGetAnswersAndFailsWithItsError) {
    struct Case {
        const char* path;
        const char* component;
        const char* field;
    };
    const Case cases[] = {
        {"Board/Cell[1]/Token", "DriverProbe", "count"},
        {"Board/Cell[1]/Token", "DriverProbe", "target"},  // a reference reads as its path
        {"Board/Cell[1]/Token", "DriverProbe", "nothing"},
        {"Board/Cell[1]/Token", "Component", "count"},  // the first component: its transform
        {"Board/Cell[1]/Token", "NoSuchType", "count"},
        {"Board/Cell", "DriverProbe", "count"},  // no such component there
        {"Board/Cell[2]", "DriverProbe", "count"},
        {"", "DriverProbe", "count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.component + "." + c.field);
        const Json answer = send(
            {{"cmd", "get"}, {"path", c.path}, {"component", c.component}, {"field", c.field}});
        if (answer["ok"] == true) {
            EXPECT_EQ(driver.field(c.path, c.component, c.field), answer["value"]);
            continue;
        }
        try {
            driver.field(c.path, c.component, c.field);
            ADD_FAILURE() << "no error; get answered " << answer.dump();
        } catch (const DriverError& e) {
            // The command puts its own name before the message, so the bare text of the exception
            // needs "get: " in front to match.
            EXPECT_EQ("get: " + std::string(e.what()), answer["error"].get<std::string>());
        }
    }
    // Fixed values as well, since the loop would also pass if both ways failed on every case.
    EXPECT_EQ(driver.field("Board/Cell[1]/Token", "DriverProbe", "count"), 7);
    EXPECT_EQ(driver.field("Board/Cell[1]/Token", "DriverProbe", "target"), "Board/Cell[1]");
}

// find is asked by bare name, and the path must then appear in its list letter for letter. Another
// spelling, such as an index of [0], does not count as shown.
TEST_F(DriverReads, AnObjectIsShownWhenFindListsItsPath) {
    struct Case {
        const char* path;
        const char* name;  // what find is asked for
    };
    const Case cases[] = {{"Board", "Board"},
                          {"Board[1]", "Board"},
                          {"Board/Cell", "Cell"},
                          {"Board/Cell[1]", "Cell"},
                          {"Board/Cell[0]", "Cell"},  // not how find writes the path
                          {"Board/Cell[1]/Token", "Token"},
                          {"Board/Hidden", "Hidden"},
                          {"Board/Hidden/Deep", "Deep"},  // under an inactive parent
                          {"Off", "Off"},
                          {"Nowhere", "Nowhere"},
                          {"Board/Nowhere", "Nowhere"},
                          {"", ""}};
    int shown = 0;
    for (const Case& c : cases) {
        const Json found = send({{"cmd", "find"}, {"name", c.name}})["paths"];
        const bool listed = std::find(found.begin(), found.end(), c.path) != found.end();
        EXPECT_EQ(driver.showsObjectAt(c.path), listed) << c.path;
        shown += listed;
    }
    // The five are both Boards, both Cells and the Token. The inactive objects, the one below an
    // inactive parent, the [0] spelling and the paths that name nothing make up the rest.
    EXPECT_EQ(shown, 5);  // the table holds both answers
}

}  // namespace
