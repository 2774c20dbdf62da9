// The automation driver, spoken to as tools do: the real executable over its pipes.
#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "test_support/driver_process.h"
#include "test_support/temp_dir.h"

using nlohmann::json;

namespace {

// Tests start the executable headless as a child process with its own temporary data folder, write
// JSON commands a line at a time and compare the JSON answers. The game advances only when a
// command runs frames, so frame numbers and times can be checked exactly. The DriverProbe
// components of the fixture scene record the operations and input that reach them in fields such
// as _calls and _touches, which the tests then read back through the driver itself. Where line
// order or raw text matters, writeLine and readLine replace send, which pairs a command with its
// answer.
const std::string kFixture = std::string(HOLDFAST_FIXTURES_DIR) + "/scenes/driver";

// The arguments hold only the path of the data folder, so the TempDir has to outlive the process;
// the tests declare it first, and it is therefore destroyed last. Extra arguments go after the
// fixed ones, as with "--dt 0.1".
std::vector<std::string> driverArgs(const TempDir& data, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--headless", "--driver",           "--assets", kFixture,
                                     "--data-dir", data.path().string(), "--scene",  "Driver"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// A refused read is recorded as a failure but does not stop the test, so this is only for reads
// that should succeed.
json get(DriverProcess& d, const std::string& path, const std::string& field,
         const std::string& component = "DriverProbe") {
    // Not const, because [] on a non-const object gives null for a missing "value"; on a const one
    // a missing key is not allowed.
    json a = d.send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    EXPECT_EQ(a["ok"], true) << a.dump();
    return a["value"];
}

// Answers the whole reply, so callers can check either success or the error text. A null pointer
// leaves "arg" out altogether, while a pointer to a JSON null sends "arg":null; the driver treats
// these as different calls.
json call(DriverProcess& d, const std::string& path, const std::string& op,
          const json* arg = nullptr) {
    json c = {{"cmd", "call"}, {"path", path}, {"component", "DriverProbe"}, {"op", op}};
    if (arg) c["arg"] = *arg;
    return d.send(c);
}

// Looks for a part of the message, so the wording around it may change. The ASSERT leaves only
// this helper; the calling test goes on.
void expectError(const json& answer, const std::string& part) {
    EXPECT_EQ(answer["ok"], false) << answer.dump();
    ASSERT_TRUE(answer["error"].is_string()) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find(part), std::string::npos)
        << answer.dump() << " lacks " << part;
}

}  // namespace

TEST(Driver, AnswersOneLinePerCommandAndQuits) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    // All four lines are written before any answer is read, which checks that answers come back in
    // command order and that quit stops the reading of lines already waiting.
    d.writeLine(R"({"cmd":"frames","n":3})");
    d.writeLine(R"({"cmd":"tree"})");
    d.writeLine(R"({"cmd":"quit"})");
    d.writeLine(R"({"cmd":"frames","n":1})");  // after quit: never answered
    const json frames = json::parse(d.readLine());
    // The default step is 1/60 s held as a float, 0.01666666753590107; three times that in double
    // precision gives exactly these digits rather than 0.05.
    EXPECT_EQ(frames, json::parse(R"({"ok":true,"frame":3,"time":0.05000000260770321,
                                      "realTime":0.05000000260770321})"));
    const json tree = json::parse(d.readLine());
    ASSERT_EQ(tree["ok"], true);
    ASSERT_EQ(tree["tree"].size(), 2u);
    const json& board = tree["tree"][0];
    EXPECT_EQ(board["name"], "Board");
    EXPECT_EQ(board["tag"], "Board");
    EXPECT_EQ(board["layer"], "Probes");
    EXPECT_EQ(board["active"], true);
    EXPECT_EQ(board["components"], json::parse(R"(["Transform","DriverProbe"])"));
    ASSERT_EQ(board["children"].size(), 3u);
    EXPECT_EQ(board["children"][1]["children"][0]["name"], "Token");
    // The tree includes inactive objects, whereas find leaves them out.
    EXPECT_EQ(board["children"][2]["active"], false);
    EXPECT_EQ(json::parse(d.readLine()), json::parse(R"({"ok":true})"));
    // An empty string here means the output has ended, so the command after quit got no answer.
    EXPECT_EQ(d.readLine(), "");
    EXPECT_EQ(d.wait(), 0);
}

TEST(Driver, GetReadsEveryFieldKindAsJson) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    EXPECT_EQ(get(d, "Board", "flag"), true);
    EXPECT_EQ(get(d, "Board", "count"), 3);
    EXPECT_EQ(get(d, "Board", "value"), 0.1);  // as written, not widened
    EXPECT_EQ(get(d, "Board", "text"), "board");
    EXPECT_EQ(get(d, "Board", "mode"), "Busy");
    EXPECT_EQ(get(d, "Board", "point"), json::parse(R"({"x":4,"y":5})"));
    EXPECT_EQ(get(d, "Board", "offset"), json::parse(R"({"x":1,"y":0,"z":-1})"));
    EXPECT_NEAR(get(d, "Board", "turn")["y"].get<double>(), 45, 1e-3);
    const json tint = get(d, "Board", "tint");
    EXPECT_EQ(tint["r"], 1);
    // An alpha of 128 out of 255 comes back as about 0.50196, hence the tolerance.
    EXPECT_NEAR(tint["a"].get<double>(), 128 / 255.0, 1e-6);
    EXPECT_EQ(get(d, "Board", "target"), "Second");
    // Siblings of the same name are told apart by an index from 0, which is left out for the
    // first: "Board/Cell" is the first Cell and "Board/Cell[1]" the second.
    EXPECT_EQ(get(d, "Board", "anchor"), "Board/Cell[1]");
    EXPECT_EQ(get(d, "Board", "peer"), "Second");
    EXPECT_EQ(get(d, "Board", "numbers"), json::parse("[1,2,3]"));
    // An empty link reads as null and keeps its place in the list; a link to a template is marked
    // by the "template:" prefix, as it has no path in the scene.
    EXPECT_EQ(get(d, "Board", "links"), json::parse(R"(["Board/Cell",null,"template:Token"])"));
    EXPECT_EQ(get(d, "Board", "relay")[5],
              json::parse(R"({"target":"Second","component":"DriverProbe","op":"SetTarget",
                              "arg":"Board/Cell[1]"})"));
    EXPECT_EQ(get(d, "Board", "_updates"), 0);  // private state is readable
    EXPECT_EQ(get(d, "Board", "enabled"), true);
    EXPECT_EQ(get(d, "Board", "localPosition", "Transform"), json::parse(R"({"x":1,"y":2,"z":3})"));
    EXPECT_NEAR(get(d, "Board/Cell", "rotation", "Transform")["y"].get<double>(), 90, 1e-3);
    EXPECT_EQ(get(d, "Board", "localScale", "Transform"), json::parse(R"({"x":1,"y":1,"z":1})"));

    // Sends what get sends but hands back the raw answer, since get would count the expected
    // refusals as failures.
    auto ask = [&](const char* path, const char* component, const char* field) {
        return d.send({{"cmd", "get"}, {"path", path}, {"component", component}, {"field", field}});
    };
    expectError(ask("Board", "DriverProbe", "nope"), "DriverProbe has no field \"nope\"");
    expectError(ask("Board", "Gizmo", "x"), "unknown component type \"Gizmo\"");
    expectError(ask("Board/Cell", "DriverProbe", "count"), "Board/Cell has no DriverProbe");
    // Index 2 asks for a third Cell, and Board has two.
    expectError(ask("Board/Cell[2]", "Transform", "position"), "only 2 named \"Cell\"");
    expectError(d.send({{"cmd", "get"}, {"path", "Board"}}), "missing \"component\"");
}

TEST(Driver, CallInvokesOperationsWithEveryArgumentKind) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    const json no = false, nine = 9, quarter = 1.25, word = "x", cell = "Board/Cell[1]",
               none = nullptr, board = "Board";
    // Pointers keep "no argument" (nullptr, for Bump) apart from "the argument null" (&none, which
    // clears the target). The order matters, because _calls is compared as a whole list below.
    for (auto [op, arg] : std::vector<std::pair<const char*, const json*>>{{"Bump", nullptr},
                                                                           {"SetFlag", &no},
                                                                           {"SetCount", &nine},
                                                                           {"SetValue", &quarter},
                                                                           {"SetText", &word},
                                                                           {"SetTarget", &cell},
                                                                           {"SetTarget", &none},
                                                                           {"SetPeer", &board}})
        EXPECT_EQ(call(d, "Board", op, arg), json::parse(R"({"ok":true})")) << op;
    EXPECT_EQ(get(d, "Board", "_calls"),
              json::parse(R"(["Bump","SetFlag false","SetCount 9","SetValue 1.25","SetText x",
                              "SetTarget Board/Cell[1]","SetTarget null","SetPeer Board"])"));
    EXPECT_EQ(get(d, "Board", "peer"), "Board");

    // A scene binding of each argument kind, raised through an operation.
    EXPECT_EQ(call(d, "Board", "Relay")["ok"], true);
    // The bindings run in list order and reach Second, not Board. Entry 5 here is the SetTarget
    // that relay[5] showed in the previous test, and 0.5019608 is 128/255 printed as a float.
    EXPECT_EQ(get(d, "Second", "_calls"),
              json::parse(R"(["Bump","SetFlag true","SetCount 7","SetValue 2.5","SetText relayed",
                              "SetTarget Board/Cell[1]","SetPeer Board",
                              "Arrange 2 (1 2) (0 0.5 -1) (1 0 0 0.5019608) Board/Cell"])"));
    // A binding with several arguments reads back under "args", one with a single argument under
    // "arg".
    EXPECT_EQ(get(d, "Board", "relay")[7]["args"],
              json::parse(R"([2,{"x":1,"y":2},{"x":0,"y":0.5,"z":-1},
                              {"r":1,"g":0,"b":0,"a":0.5019608},"Board/Cell"])"));

    // Several arguments in a list; a single-argument operation takes a list of one as well.
    auto callArgs = [&](const char* op, const char* args) {
        return d.send({{"cmd", "call"},
                       {"path", "Board"},
                       {"component", "DriverProbe"},
                       {"op", op},
                       {"args", json::parse(args)}});
    };
    // Vectors may be given as lists or as objects. Members left out get defaults: {"x": 2} becomes
    // (2 0 0), and a colour without "a" becomes opaque, (0 1 0 1).
    EXPECT_EQ(callArgs("Arrange", R"([4, [0, 1], {"x": 2}, {"r": 0, "g": 1, "b": 0}, "Second"])"),
              json::parse(R"({"ok":true})"));
    EXPECT_EQ(get(d, "Board", "_calls").back(), "Arrange 4 (0 1) (2 0 0) (0 1 0 1) Second");
    EXPECT_EQ(callArgs("SetCount", "[5]")["ok"], true);
    EXPECT_EQ(get(d, "Board", "count"), 5);
    // An operation without parameters accepts an empty list.
    EXPECT_EQ(callArgs("Bump", "[]")["ok"], true);
    const char* arrange = "Arrange takes (int, vector2, vector3, colour, object)";
    // A wrong number of arguments is blamed on "args" as a whole; a wrong kind names the entry,
    // counted from 0, so the colour in fourth place is args[3].
    expectError(callArgs("Arrange", "[4, [0, 1]]"), std::string("args: ") + arrange);
    expectError(callArgs("Arrange", R"([4, [0, 1], [1, 2, 3], "red", null])"),
                std::string("args[3]: ") + arrange);
    // "#fff000" is accepted as a colour where "red" was not, so checking gets as far as the last
    // argument and fails on the unknown object.
    expectError(callArgs("Arrange", R"([4, [0, 1], [1, 2, 3], "#fff000", "Nowhere"])"), "Nowhere");
    expectError(callArgs("SetCount", "7"), "args: SetCount takes int");
    const json seven = 7;
    expectError(call(d, "Board", "Arrange", &seven), "arg: Arrange takes (int, vector2");

    const json three = "3", one = 1, cellPath = "Board/Cell";
    expectError(call(d, "Board", "SetCount", &three), "arg: SetCount takes int");
    expectError(call(d, "Board", "SetCount"), "SetCount takes int");
    expectError(call(d, "Board", "Bump", &one), "Bump takes no argument");
    // SetPeer is given an object's path but needs the DriverProbe on it, so an existing object
    // without one is refused.
    expectError(call(d, "Board", "SetPeer", &cellPath), "Board/Cell has no DriverProbe");
    expectError(call(d, "Board", "Explode"), "no bindable operation \"Explode\"");
    // A failure inside the operation comes back as an error answer and is also logged at level
    // "error"; the process carries on, as the frame run below shows.
    expectError(call(d, "Board", "Fail"), "the probe was asked to fail");
    const json log = d.send({{"cmd", "log"}});
    ASSERT_FALSE(log["lines"].empty());
    EXPECT_EQ(log["lines"].back()["level"], "error");
    EXPECT_EQ(d.send({{"cmd", "frames"}, {"n", 1}})["ok"], true);  // the game goes on
}

TEST(Driver, TouchesAndTheMouseReachComponentsOnTheFramesTheyAreFor) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    // A tap takes two frames, one for began and one for ended.
    EXPECT_EQ(d.send({{"cmd", "tap"}, {"x", 100}, {"y", 200}})["frame"], 2);
    EXPECT_EQ(get(d, "Board", "_touches"), json::parse(R"(["0 began 100 200","0 ended 100 200"])"));

    EXPECT_EQ(d.send({{"cmd", "touch"}, {"id", 3}, {"phase", "began"}, {"x", 5}, {"y", 6}})["ok"],
              true);
    EXPECT_EQ(get(d, "Board", "_touches").size(), 2u);  // queued for the next frame
    d.send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(get(d, "Board", "_touches")[2], "3 began 5 6");
    d.send({{"cmd", "touch"}, {"id", 3}, {"phase", "ended"}, {"x", 5}, {"y", 6}});

    // Began, one move a frame along the line, ended: frames + 2 frames.
    const json drag = d.send({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {40, 20}}, {"frames", 2}});
    // The tap ran 2 frames and the single frame made 3; the drag adds 2 + 2, giving 7. The queued
    // end of touch 3 arrives within the drag's first frame and costs no frame of its own.
    EXPECT_EQ(drag["frame"], 7);
    const json touches = get(d, "Board", "_touches");
    // Only the last five entries belong here; the tap's two and "3 began" come before them. Two
    // moves from (0,0) to (40,20) land at the halfway point and at the end.
    EXPECT_EQ(std::vector<json>(touches.end() - 5, touches.end()),
              (std::vector<json>{"3 ended 5 6", "0 began 0 0", "0 moved 20 10", "0 moved 40 20",
                                 "0 ended 40 20"}));

    d.send({{"cmd", "mouse"}, {"x", 7}, {"y", 8}, {"down", true}});
    // Like a touch, the mouse state waits for the next frame before components see it.
    EXPECT_EQ(get(d, "Board", "_mouseHeld"), false);
    d.send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(get(d, "Board", "_mouseHeld"), true);
    EXPECT_EQ(get(d, "Board", "_mousePosition"), json::parse(R"({"x":7,"y":8})"));

    expectError(d.send({{"cmd", "touch"}, {"id", 1}, {"phase", "lifted"}, {"x", 0}, {"y", 0}}),
                "phase: expected began, moved");
    expectError(d.send({{"cmd", "drag"}, {"from", {0, 0}}, {"to", {1, 1}}, {"frames", 0}}),
                "frames: expected a whole number of 1 or more");
    expectError(d.send({{"cmd", "tap"}, {"x", 1}}), "missing \"y\"");
}

TEST(Driver, SecondsRunWholeFramesOfGameTimeAndRefuseAStoppedClock) {
    TempDir data;
    // With a step of 0.1 s the frame counts below are easy to work out: 1 s takes 10 frames.
    DriverProcess d(driverArgs(data, {"--dt", "0.1"}));
    json a = d.send({{"cmd", "seconds"}, {"s", 1}});
    EXPECT_EQ(a["frame"], 10);
    EXPECT_NEAR(a["time"].get<double>(), 1.0, 1e-5);
    EXPECT_EQ(d.send({{"cmd", "timescale"}, {"value", 2}})["ok"], true);
    a = d.send({{"cmd", "seconds"}, {"s", 0.5}});
    EXPECT_EQ(a["frame"], 13);  // 0.2 s a frame: three frames reach 1.6
    // Real time ignores the time scale: the three frames add 0.1 s each to the first 1.0 s.
    EXPECT_NEAR(a["realTime"].get<double>(), 1.3, 1e-5);
    d.send({{"cmd", "timescale"}, {"value", 0}});
    // At scale 0 game time would never reach the goal, so the command is refused instead of
    // running frames without end. Counting by frames still works, as the next command shows.
    expectError(d.send({{"cmd", "seconds"}, {"s", 1}}), "time scale is 0");
    a = d.send({{"cmd", "frames"}, {"n", 2}});
    EXPECT_EQ(a["frame"], 15);
    EXPECT_NEAR(a["time"].get<double>(), 1.6, 1e-5);  // game time stood still
    expectError(d.send({{"cmd", "timescale"}, {"value", -1}}),
                "value: expected a time scale from 0 to 100");
    expectError(d.send({{"cmd", "frames"}, {"n", -1}}), "n: expected a whole number of 0 or more");
    expectError(d.send({{"cmd", "frames"}, {"n", 1.5}}), "n: expected a whole number");
}

TEST(Driver, FindSceneAndLoad) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    EXPECT_EQ(d.send({{"cmd", "find"}, {"tag", "Board"}})["paths"],
              json::parse(R"(["Board","Second"])"));
    EXPECT_EQ(d.send({{"cmd", "find"}, {"name", "Cell"}})["paths"],
              json::parse(R"(["Board/Cell","Board/Cell[1]"])"));
    EXPECT_EQ(d.send({{"cmd", "find"}, {"name", "Hidden"}})["paths"], json::array());  // inactive
    expectError(d.send({{"cmd", "find"}}), "expected either \"tag\" or \"name\"");
    // With a path, "tree" holds that one object; without one it holds the list of root objects.
    EXPECT_EQ(d.send({{"cmd", "tree"}, {"path", "Board/Cell[1]"}})["tree"]["children"][0]["name"],
              "Token");
    EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::parse(R"(["Driver"])"));

    expectError(d.send({{"cmd", "load"}, {"scene", "Nowhere"}}), "no scene \"Nowhere\"");
    // The answer only means that the load was accepted. The old scene stays listed until a frame
    // has run, so a tool must step once before it looks for objects of the new scene.
    EXPECT_EQ(d.send({{"cmd", "load"}, {"scene", "Other"}})["ok"], true);
    EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"],
              json::parse(R"(["Driver"])"));  // end of next frame
    d.send({{"cmd", "frames"}, {"n", 1}});
    EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::parse(R"(["Other"])"));
    EXPECT_EQ(d.send({{"cmd", "tree"}})["tree"][0]["name"], "OtherRoot");
}

TEST(Driver, SettingsLogAndDataFiles) {
    TempDir data;
    {
        // Each temporary stream closes at the end of its statement, so the files are complete
        // before the process starts and reads its settings.
        std::ofstream(data.path() / "settings.json")
            << R"({"TutoState":{"type":"int","value":2},"giftCooldown":{"type":"float","value":1.5},)"
            << R"("giftTimeStart":{"type":"string","value":"noon"}})";
        std::filesystem::create_directories(data.path() / "saves");
        // The length of 4 is needed because a string built from the bare literal would stop at its
        // leading zero byte. With "ab" the file has 6 bytes, which is the size expected below, and
        // they encode to 8 base64 characters without padding.
        std::ofstream(data.path() / "saves/grid.bin", std::ios::binary)
            << std::string("\x00\x01\xfe\xff", 4) << "ab";
        // This name looks like any file in the folder; that it leads out shows only once the link
        // is followed.
        std::filesystem::create_symlink("/etc/hostname", data.path() / "outside");
    }
    DriverProcess d(driverArgs(data));
    EXPECT_EQ(d.send({{"cmd", "settings"}})["settings"],
              json::parse(R"({"TutoState":{"type":"int","value":2},
                              "giftCooldown":{"type":"float","value":1.5},
                              "giftTimeStart":{"type":"string","value":"noon"}})"));
    EXPECT_EQ(d.send({{"cmd", "file"}, {"name", "saves/grid.bin"}}),
              json::parse(R"({"ok":true,"exists":true,"size":6,"base64":"AAH+/2Fi"})"));
    // A file that does not exist is a normal answer with "exists" false, not an error, so tools
    // can ask whether something has been written yet.
    EXPECT_EQ(d.send({{"cmd", "file"}, {"name", "manager.tovik"}}),
              json::parse(R"({"ok":true,"exists":false,"size":0,"base64":""})"));
    expectError(d.send({{"cmd", "file"}, {"name", "/etc/passwd"}}), "is absolute");
    // The first ".." returns from saves to the data folder and the second leaves it.
    expectError(d.send({{"cmd", "file"}, {"name", "saves/../../x"}}),
                "leads out of the data folder");
    expectError(d.send({{"cmd", "file"}, {"name", "outside"}}), "leads out of the data folder");
    expectError(d.send({{"cmd", "file"}, {"name", "saves"}}), "is a folder");

    call(d, "Board", "Fail");
    const json all = d.send({{"cmd", "log"}})["lines"];
    ASSERT_FALSE(all.empty());
    const std::size_t last = all.back()["n"].get<std::size_t>();
    EXPECT_EQ(all.back()["level"], "error");
    EXPECT_NE(all.back()["text"].get<std::string>().find("DriverProbe.Fail"), std::string::npos);
    // "since" includes the line with that number, so asking from the last one gives it again. A
    // tool that wants only new lines passes the last number it saw plus one, which gives an empty
    // list when nothing was added.
    EXPECT_EQ(d.send({{"cmd", "log"}, {"since", last}})["lines"].size(), 1u);
    EXPECT_EQ(d.send({{"cmd", "log"}, {"since", last + 1}})["lines"], json::array());

    // Stored settings are flushed when the driver quits.
    const json key = "SoldierCount";
    call(d, "Board", "StoreSetting", &key);
    EXPECT_EQ(d.send({{"cmd", "quit"}})["ok"], true);
    // Waiting for the process to end makes sure the flush is over before the file is read.
    EXPECT_EQ(d.wait(), 0);
    std::ifstream in(data.path() / "settings.json");
    const json stored = json::parse(in);
    EXPECT_EQ(stored["SoldierCount"]["value"], 3);
    // A value loaded at the start is kept when another key is stored.
    EXPECT_EQ(stored["TutoState"]["value"], 2);
}

TEST(Driver, BadLinesAreAnsweredWithErrorsAndTheEndOfInputQuits) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    // One process takes all of these lines, so each refusal must leave the reader ready for the
    // next. Even an empty line gets an answer, which keeps lines and answers paired. 1e300 is a
    // valid JSON number but lies beyond the largest float, about 3.4e38.
    for (
        auto [line, part] : std::vector<std::pair<std::string, std::string>>{
            {"not json", "malformed line"},
            {"", "malformed line"},
            {"[1,2]", "expected a JSON object"},
            {R"({"n":1})", "missing \"cmd\""},
            {R"({"cmd":"dance"})", "unknown command \"dance\""},
            {R"({"cmd":"frames","count":3})", "frames: unknown argument \"count\" (takes n)"},
            {R"({"cmd":"frames","n":"3"})", "frames: n: expected a whole number"},
            {R"({"cmd":"file","name":""})", "file: name: expected a file name"},
            {R"({"cmd":"call","path":"Board","component":"DriverProbe","op":"SetValue","arg":1e300})",
             "expected a number that fits a float"},
        }) {
        d.writeLine(line);
        expectError(json::parse(d.readLine()), part);
    }
    // Commands of later layers are never unknown: done, or naming what they still need.
    for (const char* later : {"click", "press", "screen", "screenshot"}) {
        // The same arguments go to each command, so an error about the path or an argument is
        // acceptable; only "unknown command" is not.
        const json a = d.send({{"cmd", later}, {"path", "Nowhere"}});
        if (a["ok"] == true) continue;
        const std::string error = a["error"].get<std::string>();
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << error;
        if (error.find(" needs ") != std::string::npos) {
            // A message that says what is needed must begin with the command's own name, hence
            // position 0.
            EXPECT_EQ(error.find(std::string(later) + " needs the "), 0u) << error;
        }
    }
    const json key = "StoneWall";
    call(d, "Board", "StoreSetting", &key);
    // Frame 1 shows that none of the commands above ran a frame.
    EXPECT_EQ(d.send({{"cmd", "frames"}, {"n", 1}})["frame"], 1);
    d.closeInput();
    EXPECT_EQ(d.readLine(), "");
    EXPECT_EQ(d.wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "settings.json"));  // flushed as by quit
}

TEST(Driver, StartsInTheNamedSceneOrRefusesToStart) {
    TempDir data;
    std::string out;
    // The empty standard input keeps this from hanging: had the game started after all, the end of
    // input would make it quit with status 0 and the check for 1 would fail.
    EXPECT_EQ(runHoldfast("--headless --driver --assets '" + kFixture + "' --data-dir '" +
                              data.path().string() + "' --scene Missing < /dev/null",
                          out),
              1);
    EXPECT_NE(out.find("Missing"), std::string::npos) << out;
    // The project's own assets start in their starting scene.
    DriverProcess d({"--headless", "--driver", "--data-dir", data.path().string()});
    EXPECT_EQ(d.send({{"cmd", "scene"}})["scenes"], json::parse(R"(["Start"])"));
}

TEST(Driver, LinesPastTheCapAreRefusedAndReadingGoesOn) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    const std::string command = R"({"cmd":"frames","n":1})";
    const std::size_t cap = 1u << 20;
    // Trailing spaces are JSON whitespace, so the padding changes the length and not the command.
    // The limit of 1048576 bytes leaves out the line break: a line of exactly that length runs,
    // and one byte more is refused.
    d.writeLine(command + std::string(cap - command.size(), ' '));  // exactly at the cap
    EXPECT_EQ(json::parse(d.readLine())["ok"], true);
    d.writeLine(command + std::string(cap - command.size() + 1, ' '));
    expectError(json::parse(d.readLine()), "line longer than 1048576 bytes");
    d.writeLine(std::string(16u << 20, '['));  // read in one pass, never held whole
    // The error is about length, not malformed JSON, so the 16 MiB of open brackets never reach
    // the parser.
    expectError(json::parse(d.readLine()), "line longer than");
    // The line at the cap ran frame 1 and the two refused lines ran none, so this one is frame 2.
    EXPECT_EQ(d.send({{"cmd", "frames"}, {"n", 1}})["frame"], 2);
}

TEST(Driver, TheTimeScaleIsCappedAndAFrameStaysShort) {
    TempDir data;
    DriverProcess d(driverArgs(data));
    expectError(d.send({{"cmd", "timescale"}, {"value", 1e300}}), "from 0 to 100");
    // The limit is inclusive: 100.5 is refused here and 100 accepted next.
    expectError(d.send({{"cmd", "timescale"}, {"value", 100.5}}), "from 0 to 100");
    EXPECT_EQ(d.send({{"cmd", "timescale"}, {"value", 100}})["ok"], true);
    // At scale 100 these 60 frames of 1/60 s cover about 100 s of game time, and all of them must
    // still be run and answered.
    EXPECT_EQ(d.send({{"cmd", "frames"}, {"n", 60}})["frame"], 60);
}

TEST(Driver, PipesAreNeverReadAsFiles) {
    TempDir data;
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. The pipes must exist before the process starts, because the settings are read at the
    // start.
    ASSERT_EQ(::mkfifo((data.path() / "settings.json").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((data.path() / "fifo").c_str(), 0600), 0);
    DriverProcess d(driverArgs(data));  // would hang reading the settings pipe
    expectError(d.send({{"cmd", "file"}, {"name", "fifo"}}), "is not a regular file");
    // An answer to a later command shows that the driver was not left blocked by either pipe.
    EXPECT_EQ(d.send({{"cmd", "frames"}, {"n", 1}})["frame"], 1);
}
