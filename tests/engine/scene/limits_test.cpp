// Description files at and past every limit the readers set: each past one is refused with a
// message, never a crash, a hang or a build without end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/probe.h"
#include "engine/scene/asset_check.h"
#include "engine/scene/asset_store.h"
#include "engine/scene/description_limits.h"
#include "engine/scene/json_file.h"
#include "test_support/log_check.h"
#include "test_support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace limits = engine::limits;

// Nested(3) gives "[[[]]]": the innermost list is empty, so the text is exactly `depth` levels
// deep. The depth must not be negative, as the cast would turn it into a huge length.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// A scene of one object with one component's fields.
std::string SceneWith(const std::string& type, const std::string& fields) {
    // Both arguments are pasted in as raw text, which lets a case hold numbers such as 1e400.
    // `fields` must therefore be a complete JSON object, braces included.
    return R"({"objects": [{"name": "A", "components": [{"type": ")" + type + R"(", "fields": )" +
           fields + "}]}]}";
}

// `depth` objects, each the only child of the one before.
std::string ChainOfChildren(int depth) {
    // Each object adds two levels, its braces and its children list, on top of the document and
    // its "objects" list: 2 * depth + 2 in all. A depth of 99 gives 200 levels, and 15000 gives
    // 30002.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    // The innermost children list is closed empty, yet it still counts as a level.
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Owns a temporary folder that starts empty, so cases that write the same file name in separate
// instances cannot affect each other.
struct AssetFolder {
    TempDir dir;
    void write(const std::string& rel, const std::string& text) {
        // Makes the parent folders first, because an output stream does not create them and would
        // fail without a word.
        fs::create_directories((dir.path() / rel).parent_path());
        std::ofstream(dir.path() / rel) << text;
    }
    // The one problem check-assets reports, or "" when the folder is fine.
    std::string problem() {
        const engine::AssetCheckReport report = engine::checkAssetFolder(dir.path());
        // More than one problem fails the test here, but the first is still returned, so the
        // caller's own comparison also runs.
        EXPECT_LE(report.problems.size(), 1u);
        return report.problems.empty() ? "" : report.problems.front();
    }
};

}  // namespace

TEST(DescriptionLimits, NestingIsBoundedAtTheReader) {
    nlohmann::json doc;
    std::string error;
    EXPECT_TRUE(engine::parseDescription(Nested(limits::kJsonDepth), doc, error)) << error;
    EXPECT_FALSE(engine::parseDescription(Nested(limits::kJsonDepth + 1), doc, error));
    // The inputs follow kJsonDepth while the 200 is written out, here and in the run-time test
    // below; a new limit has to be carried into both texts.
    EXPECT_NE(error.find("nested deeper than 200"), std::string::npos) << error;
}

TEST(DescriptionLimits, TheDepthCountsEveryValueAndKeyAndSyntaxErrorsMetFirstWin) {
    const int d = limits::kJsonDepth;
    // `depth` objects, each the only value of the one before; the innermost is `innermost`.
    auto objects = [](int depth, const std::string& innermost) {
        std::string text;
        for (int i = 1; i < depth; ++i) text += R"({"k": )";
        text += innermost;
        for (int i = 1; i < depth; ++i) text += "}";
        return text;
    };
    struct Case {
        std::string text;
        const char* says;  // "" when it parses
    };
    // With d at 200, a 0 inside 200 lists is a value on level 201 and is refused, while inside 199
    // lists it sits on level 200 and passes. Objects count the same way. In the last two cases the
    // reader reports what it meets first: the x in column 5 before the deep lists, or the depth
    // before the trailing x.
    const Case cases[] = {
        {"[" + Nested(d - 1).insert(static_cast<std::size_t>(d - 1), "0") + "]", "nested deeper"},
        {Nested(d - 1).insert(static_cast<std::size_t>(d - 1), "0"), ""},
        {objects(d, "{}"), ""},
        {objects(d, R"({"k": 1})"), "nested deeper"},
        {objects(d - 1, R"({"k": 1})"), ""},
        {"[[[ x" + Nested(d), "line 1, column 5: not valid JSON"},
        {Nested(d + 1) + " x", "nested deeper"},
    };
    for (const Case& c : cases) {
        nlohmann::json doc;
        std::string error;
        const bool read = engine::parseDescription(c.text, doc, error);
        // Only the first 40 characters are printed, since these texts run to hundreds of brackets.
        EXPECT_EQ(read, *c.says == 0) << c.text.substr(0, 40) << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    // What it reads is what the plain parser reads: the last of two equal keys wins, and every
    // file of the game's own assets comes out the same.
    nlohmann::json doc;
    std::string error;
    ASSERT_TRUE(
        engine::parseDescription(R"({"a": 1, "b": [2.5, null], "a": {"c": "x"}})", doc, error));
    // The expected document leaves out the first "a" entirely. The order of the keys does not
    // matter to this comparison.
    EXPECT_EQ(doc, nlohmann::json::parse(R"({"b": [2.5, null], "a": {"c": "x"}})"));
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(HOLDFAST_ASSETS_DIR)) {
        if (entry.path().extension() != ".json") continue;
        std::string text;
        ASSERT_TRUE(engine::readDescriptionText(entry.path(), text, error)) << error;
        ASSERT_TRUE(engine::parseDescription(text, doc, error)) << entry.path() << error;
        EXPECT_EQ(doc, nlohmann::json::parse(text)) << entry.path();
        ++files;
    }
    // Without a lower bound the loop would pass on an empty folder, having compared nothing.
    EXPECT_GT(files, 20);
}

TEST(DescriptionLimits, EachFileAtALimitPassesAndPastItIsRefused) {
    const std::string longText(limits::kStringBytes, 'x');
    // The closing bracket is left off on purpose: a case ends the list with "]" to have exactly
    // the limit, or with ",0]" to have one element more. The loop starts at 1 because the first
    // zero is already there.
    std::string listOfZeros = "[0";
    for (std::size_t i = 1; i < limits::kListLength; ++i) listOfZeros += ",0";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        const char* says;  // "" when the file is fine
    };
    // Numbers fail at two stages. 1e400 does not fit a double and is refused without a field path;
    // 1e300 fits a double but not a float, so the message names the field. 2147483647 is a valid
    // 32-bit value that only the cell limit stops. 18446744073709551615 is the largest unsigned
    // 64-bit value, which a plain cast to int would turn into -1.
    const Case cases[] = {
        {"a number past a double", "scenes/S.json", SceneWith("DriverProbe", R"({"value": 1e400})"),
         "a number out of range"},
        {"a number past a float", "scenes/S.json", SceneWith("DriverProbe", R"({"value": 1e300})"),
         "fields.value: expected a number that fits a float"},
        {"the largest float", "scenes/S.json",
         SceneWith("DriverProbe", R"({"value": 3.4028234e38})"), ""},
        {"a vector past a float", "scenes/S.json",
         SceneWith("DriverProbe", R"({"point": [0, 1e39]})"), "fields.point[1]: expected a number"},
        {"a number past a double in the layers", "layers.json",
         R"({"layers": {"Default": 0, "Far": 1e400}})", "layers.json: a number out of range"},
        {"a number past a double in a data file", "data/D.json",
         R"({"type": "NoSuchTable", "fields": {"x": -1e999}})", "a number out of range"},
        {"children nested past the limit", "scenes/S.json", ChainOfChildren(15000),
         "nested deeper than"},
        {"children nested to the limit", "scenes/S.json",
         ChainOfChildren(limits::kJsonDepth / 2 - 1), ""},
        {"the most cells", "scenes/S.json", SceneWith("MergeGrid", R"({"cellCount": 1000})"), ""},
        {"too many cells", "scenes/S.json", SceneWith("MergeGrid", R"({"cellCount": 2147483647})"),
         "fields.cellCount: expected a whole number from 0 to 1000"},
        {"a count past 64 bits", "scenes/S.json",
         SceneWith("DriverProbe", R"({"count": 18446744073709551615})"),
         "expected a 32-bit whole number"},
        {"a string at the limit", "scenes/S.json",
         SceneWith("DriverProbe", R"({"text": ")" + longText + R"("})"), ""},
        {"a string past the limit", "scenes/S.json",
         SceneWith("DriverProbe", R"({"text": ")" + longText + R"(x"})"),
         "expected a string of at most 65536 bytes"},
        {"a list at the limit", "scenes/S.json",
         SceneWith("DriverProbe", R"({"numbers": )" + listOfZeros + "]}"), ""},
        {"a list past the limit", "scenes/S.json",
         SceneWith("DriverProbe", R"({"numbers": )" + listOfZeros + ",0]}"),
         "fields.numbers: expected a list of at most 10000 elements"},
    };
    for (const Case& c : cases) {
        // Puts the case's name on failures raised inside problem() too, which could not otherwise
        // tell which case it was checking.
        SCOPED_TRACE(c.name);
        AssetFolder folder;
        folder.write(c.file, c.text);
        const std::string problem = folder.problem();
        if (*c.says == '\0')
            EXPECT_EQ(problem, "");
        else
            EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    }
}

TEST(DescriptionLimits, TheReaderTakesEveryByteOfAFileToTheLimitAndNothingButFiles) {
    TempDir dir;
    std::string every;
    // All 256 byte values, among them zero and both line-end characters, so a reader that stops at
    // a zero or translates line ends is caught.
    for (int i = 0; i < 256; ++i) every += static_cast<char>(i);
    std::string full(limits::kDescriptionBytes, 'x');
    // Overwrites the start without changing the length, so `full` stays exactly at the limit and
    // `over` is one byte past it.
    full.replace(0, every.size(), every);
    const auto put = [&](const char* name, const std::string& bytes) {
        // Binary mode keeps the bytes as they are, and writing a std::string does not stop at a
        // zero byte.
        std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    };
    put("empty", "");
    put("every", every);
    put("full", full);
    put("over", full + "x");
    fs::create_symlink(dir.path() / "every", dir.path() / "linked");
    fs::create_directory(dir.path() / "folder");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
    // Were the pipe not made, its case would pass as just another missing file.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        const std::string* bytes;  // nullptr when refused
        const char* says;
        bool notRegular;
    };
    // Gives the empty file something to point at, so that reading nothing successfully stays
    // distinct from nullptr, which means refused.
    const std::string none;
    const Case cases[] = {
        {"empty", &none, "", false},
        {"every", &every, "", false},
        {"linked", &every, "", false},
        {"full", &full, "", false},
        {"over", nullptr, "is larger than 8388608 bytes", false},
        {"folder", nullptr, "cannot be read (not a regular file)", true},
        {"fifo", nullptr, "cannot be read (not a regular file)", true},
        {"missing", nullptr, "cannot be read (not a regular file)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with old content, so a reader that appends, or leaves the text alone for an empty
        // file, fails the comparison.
        std::string text = "left over", error;
        bool notRegular = false;
        const bool read =
            engine::readDescriptionText(dir.path() / c.name, text, error, &notRegular);
        EXPECT_EQ(read, c.bytes != nullptr);
        if (c.bytes) {
            // Compares inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure,
            // and those can be 8 MB each.
            EXPECT_TRUE(text == *c.bytes);
        }
        EXPECT_EQ(error, c.says);
        // The oversized file is refused with this flag false; it is set only where no regular file
        // stands at the path.
        EXPECT_EQ(notRegular, c.notRegular);
    }

    // The store words a missing file, a folder and a pipe alike, and never waits on the pipe.
    AssetFolder folder;
    // Comes first because it also creates the templates folder, which the folder and the pipe
    // below need as their parent.
    folder.write("templates/Fine.json", R"({"name": "Fine"})");
    fs::create_directory(folder.dir.path() / "templates/Folder.json");
    ASSERT_EQ(::mkfifo((folder.dir.path() / "templates/Pipe.json").c_str(), 0600), 0);
    engine::World world;
    auto& store = world.service<engine::AssetStore>();
    store.open(folder.dir.path());
    // A sound template in the same folder shows that the refusals below come from the entries
    // themselves and not from how the store was opened.
    EXPECT_EQ(store.checkTemplate("Fine"), "");
    for (const char* name : {"Missing", "Folder", "Pipe"})
        EXPECT_EQ(store.checkTemplate(name), std::string("no file templates/") + name +
                                                 ".json in " + folder.dir.path().string());
}

TEST(DescriptionLimits, AFolderOrALinkToOneInPlaceOfASceneIsReported) {
    AssetFolder folder;
    fs::create_directories(folder.dir.path() / "scenes/Folder.json");
    fs::create_directories(folder.dir.path() / "elsewhere");
    // The target lies outside scenes, so the problem expected for it can come only from the link.
    fs::create_directory_symlink(folder.dir.path() / "elsewhere",
                                 folder.dir.path() / "scenes/Linked.json");
    // Calls the check directly, since problem() accepts one problem at most and this folder has
    // two.
    const engine::AssetCheckReport report = engine::checkAssetFolder(folder.dir.path());
    ASSERT_EQ(report.problems.size(), 2u);
    // Checked by position, so the report must list Folder before Linked, whatever order the file
    // system gives the entries in.
    EXPECT_EQ(report.problems[0],
              "scenes/Folder.json: a folder, not a file; the game never reads it");
    EXPECT_EQ(report.problems[1],
              "scenes/Linked.json: a folder, not a file; the game never reads it");
}

TEST(DescriptionLimits, ADeepSceneLoadedAtRunTimeLeavesTheRunningOne) {
    AssetFolder folder;
    folder.write("scenes/Deep.json", ChainOfChildren(15000));
    // Declared before the world, so it is destroyed after it and is in place for everything the
    // world does.
    ExpectErrors expected("nested deeper than 200");
    engine::World w(quietWorld());
    w.service<engine::AssetStore>().open(folder.dir.path());
    // At 30002 levels the file is far past the limit, so the load has to return false without
    // running out of stack.
    EXPECT_FALSE(w.loadSceneNow("Deep"));
    EXPECT_TRUE(w.log().contains(engine::LogLevel::Error, "nested deeper than"));
}
