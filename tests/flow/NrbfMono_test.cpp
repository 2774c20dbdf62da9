// Save files against the standard binary formatter (Mono): it reads ours, and ours match its bytes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "flow/NrbfCodec.h"
#include "flow/SaveFileIo.h"

namespace {

namespace fs = std::filesystem;
using Tovik::Common::GridData;
using Tovik::Common::ManagedDictionary;
using Tovik::Common::ManagedList;
using Tovik::Common::NrbfCodec;
using Tovik::Common::PlayerData;
using Tovik::Common::SaveFileIo;
using Bytes = std::vector<std::uint8_t>;

// Floats cross to the reference program as their eight hex digits, so no decimal rounding comes in
// and -0.0f stays distinct from 0.0f. For example, 10.0f becomes "41200000". The ninth character
// of the buffer is the terminator.
std::string Bits(float value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}
// The inverse of Bits: "41200000" gives 10.0f again, bit for bit. Text that does not start as a
// hex number makes std::stoul throw.
float FromBits(const std::string& bits) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoul(bits, nullptr, 16)));
}
// Level names are passed as hex, so UTF-8 bytes and an empty name survive the command line and the
// printed output unchanged.
std::string Hex(const std::string& text) {
    std::string hex;
    char pair[3];
    // The unsigned type matters: where char is signed, the byte C3 would widen to a negative int,
    // print as ffffffc3 and be cut to "ff" by the three-byte buffer.
    for (unsigned char c : text) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        hex += pair;
    }
    return hex;
}
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    // std::getline yields no final empty part after a trailing separator, so it is added here.
    // "from:" must split into "from" and "", while empty text gives no parts at all.
    if (!text.empty() && text.back() == separator) parts.emplace_back();
    return parts;
}

// The same list and dictionary operations as the reference program takes (see its header).
void ApplyListOp(std::shared_ptr<ManagedList>& list, const std::string& op) {
    const auto parts = Split(op, ':');
    // "from" replaces the whole list object, which is why the pointer is taken by reference. With
    // nothing after the colon it builds a list from an empty vector, which is a separate case from
    // never having assigned a list.
    if (parts[0] == "from") {
        std::vector<float> values;
        if (parts.size() > 1 && !parts[1].empty()) {
            for (const std::string& bits : Split(parts[1], ';')) values.push_back(FromBits(bits));
        }
        list = std::make_shared<ManagedList>(std::move(values));
    } else if (parts[0] == "add") {
        list->Add(FromBits(parts[1]));
    } else {
        // Whatever is neither "from" nor "add" is taken as "set:index:bits", so "set:1:41d00000"
        // puts 26.0f at index 1.
        list->Set(std::stoul(parts[1]), FromBits(parts[2]));
    }
}
// Keys and values are decimal here, unlike the hex floats of the list operations. Any word other
// than add, set and remove ends in the last branch and clears the dictionary, so a misspelt
// operation would not be reported.
void ApplyDictionaryOp(ManagedDictionary& dictionary, const std::string& op) {
    const auto parts = Split(op, ':');
    if (parts[0] == "add")
        dictionary.Add(std::stoi(parts[1]), std::stoi(parts[2]));
    else if (parts[0] == "set")
        dictionary.Set(std::stoi(parts[1]), std::stoi(parts[2]));
    else if (parts[0] == "remove")
        dictionary.Remove(std::stoi(parts[1]));
    else
        dictionary.Clear();
}

// What the reference program prints for a record.
std::string Printed(const PlayerData& data) {
    // Prices are joined by commas in list order, as bits, so the comparison with the reference
    // output is exact.
    std::string prices;
    for (std::size_t i = 0; i < data.prices->Count(); ++i)
        prices += (i ? "," : "") + Bits((*data.prices)[i]);
    // The text is compared as one string, so the order of lines, the spaces and the final newline
    // all count. Capacity and version are printed beside the count, which makes the test cover the
    // list's internal state as well as its values.
    return "PlayerData\nlevel=" + Hex(data.level) + "\nresource=" + Bits(data.resource) +
           "\nplayCounter=" + std::to_string(data.playCounter) +
           "\nprogressStartLevel=" + std::to_string(data.progressStartLevel) +
           "\nprogressEndLevel=" + std::to_string(data.progressEndLevel) +
           "\nprices=" + std::to_string(data.prices->Count()) + " " +
           std::to_string(data.prices->Capacity()) + " " + std::to_string(data.prices->Version()) +
           " : " + prices + "\n";
}
// Entries are printed in the order Entries() gives them, not sorted by key. Together with the hash
// size and version this shows whether slots and change counts match the reference, not just the
// pairs.
std::string Printed(const ManagedDictionary& grid) {
    std::string entries;
    for (const auto& [key, value] : grid.Entries()) {
        entries += (entries.empty() ? "" : ",") + std::to_string(key) + "=" + std::to_string(value);
    }
    return "GridData\ncurrentGrid=" + std::to_string(grid.Count()) + " " +
           std::to_string(grid.HashSize()) + " " + std::to_string(grid.Version()) + " : " +
           entries + "\n";
}

class NrbfMono : public ::testing::Test {
  protected:
    // The reference program is compiled once for the whole suite. Problems are kept in static
    // strings, and SetUp turns them into a skip or a failure for each test.
    static void SetUpTestSuite() {
        if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0) {
            skipReason_ = "mcs and mono are not on PATH";
            return;
        }
        // mkdtemp writes the chosen name over the X characters in place, so it needs a mutable
        // string and the result is read from the same variable.
        std::string pattern = (fs::temp_directory_path() / "holdfast-mono-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            compileError_ = "cannot create a temporary folder";
            return;
        }
        // This must come before the compile, because Exe() and File() build their paths from the
        // folder.
        folder_ = pattern;
        // The source sits in a folder beside the fixtures. The fixtures path must have no trailing
        // slash, because parent_path() would then drop only the slash and leave the fixtures
        // folder in the path.
        const fs::path source =
            fs::path(HOLDFAST_FIXTURES_DIR).parent_path() / "mono" / "NrbfReference.cs";
        int status = 0;
        const std::string output =
            Run({"mcs", "-nologo", "-out:" + Exe(), source.string()}, status);
        if (status != 0) compileError_ = "mcs failed:\n" + output;
    }

    static void TearDownTestSuite() {
        // The folder is empty when the suite was skipped or no temporary folder could be made, and
        // then there is nothing to delete.
        if (!folder_.empty()) fs::remove_all(folder_);
        folder_.clear();
    }

    // Missing tools skip the test, since the machine simply cannot run the comparison. A source
    // that does not compile, or a folder that cannot be made, is a real failure.
    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_TRUE(compileError_.empty()) << compileError_;
    }

    static std::string Exe() { return (folder_ / "NrbfReference.exe").string(); }
    static std::string File(const char* name) { return (folder_ / name).string(); }

    // Runs a command (arguments quoted for the shell), giving its output and exit status.
    static std::string Run(const std::vector<std::string>& args, int& status) {
        std::string command;
        for (const std::string& arg : args) {
            command += " '";
            // A single quote cannot stand inside single quotes, so each one closes the string,
            // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
            for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
            command += "'";
        }
        // Error output is merged into the captured text, so compiler messages and exceptions
        // appear in the failure message.
        command += " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) {
            status = -1;
            return "popen failed";
        }
        char buffer[4096];
        // Appending by count rather than as a C string keeps zero bytes in the output.
        for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, count);
        const int raw = ::pclose(pipe);
        // A process ended by a signal has no exit code of its own, so it is reported as -1, the
        // same as a failed popen.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return output;
    }

    // Runs the compiled reference program under mono with the given arguments and returns what it
    // printed. A nonzero exit is recorded as a failure with that output, but the test goes on.
    static std::string Reference(std::vector<std::string> args) {
        args.insert(args.begin(), {"mono", Exe()});
        int status = 0;
        std::string output = Run(args, status);
        EXPECT_EQ(status, 0) << output;
        return output;
    }

    static Bytes Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The fatal assertion needs a function returning void, and it leaves only this function: the
    // calling test carries on after a failed save.
    static void Save(const std::string& path, const Bytes& bytes) {
        ASSERT_FALSE(SaveFileIo::WriteFile(path, bytes).has_value());
    }

    // Static because the suite-wide setup fills them before any test object exists, and inline so
    // that they need no definition outside the class.
    static inline fs::path folder_;
    static inline std::string skipReason_;
    static inline std::string compileError_;
};

TEST_F(NrbfMono, ManagerFilesMatchTheReferenceBothWays) {
    struct Case {
        const char* name;
        std::string level;
        float resource;
        std::int32_t playCounter, progressStart, progressEnd;
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        {"fresh start", "Level1", 0.0f, 1, 1, 1, {}},
        {"scene prices, then a rise",
         "Level2",
         125.5f,
         2,
         1,
         1,
         {"from:" + Bits(10) + ";" + Bits(20) + ";" + Bits(30), "set:1:" + Bits(26)}},
        {"prices added one by one",
         "Level3",
         7.25f,
         3,
         1,
         1,
         {"add:" + Bits(1), "add:" + Bits(2), "add:" + Bits(3), "add:" + Bits(4),
          "add:" + Bits(5)}},
        {"built from no values, then added", "L", 1e-3f, 4, 2, 3, {"from:", "add:" + Bits(0.1f)}},
        {"UTF-8 level and extreme numbers",
         "Niveau \xC3\xA9t\xC3\xA9 \xF0\x9F\x8F\xB0",
         -3.4e38f,
         INT32_MIN,
         INT32_MAX,
         -1,
         {"from:" + Bits(-0.0f)}},
        {"empty level name", "", 1.0f, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case. Where a case has no "from" operation, the operations work on
        // the list that PlayerData itself starts with, so growth from the default state is
        // compared too.
        PlayerData data;
        data.level = c.level;
        data.resource = c.resource;
        data.playCounter = c.playCounter;
        data.progressStartLevel = c.progressStart;
        data.progressEndLevel = c.progressEnd;
        std::vector<std::string> args = {"write-player",
                                         File("reference.tovik"),
                                         Hex(c.level),
                                         Bits(c.resource),
                                         std::to_string(c.playCounter),
                                         std::to_string(c.progressStart),
                                         std::to_string(c.progressEnd)};
        // Each operation goes both to our list and to the reference command line, in the same
        // order, so both sides pass through the same history and should end with equal capacity
        // and version.
        for (const std::string& op : c.ops) {
            ApplyListOp(data.prices, op);
            args.push_back(op);
        }
        const Bytes ours = NrbfCodec::WritePlayerData(data);
        Reference(args);
        // First direction: the same history must give the same bytes.
        EXPECT_EQ(ours, Load(File("reference.tovik")));

        // Second direction: the reference program loads our file, and what it prints must match
        // our own record.
        Save(File("manager.tovik"), ours);
        EXPECT_EQ(Reference({"read", File("manager.tovik")}), Printed(data));
    }
}

TEST_F(NrbfMono, GridFilesMatchTheReferenceBothWays) {
    struct Case {
        const char* name;
        std::vector<std::string> ops;
    };
    std::vector<std::string> twenty;
    // The values cycle through the powers of two from 1 to 32: key 5 gets 32, key 6 starts again
    // at 1 and key 7 gets 2.
    for (int i = 0; i < 20; ++i)
        twenty.push_back("add:" + std::to_string(i) + ":" + std::to_string(1 << (i % 6)));
    const Case cases[] = {
        {"never filled", {}},
        {"cleared while never filled", {"clear"}},
        {"filled then cleared", {"add:0:1", "add:1:2", "add:2:4", "clear"}},
        {"a board save after a clear", {"add:3:1", "clear", "add:2:5", "add:5:7"}},
        {"twenty cells, buckets grown", twenty},
        {"removed slot reused, value replaced",
         {"add:1:10", "add:2:20", "add:3:30", "remove:2", "add:4:40", "set:1:11", "set:9:90",
          "remove:8"}},
        {"negative keys and values", {"add:-1:-2147483648", "add:2147483647:0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dictionary is held by a shared pointer because GridData takes one, and the same
        // object is printed after the file is written.
        auto grid = std::make_shared<ManagedDictionary>();
        std::vector<std::string> args = {"write-grid", File("reference.tovik")};
        for (const std::string& op : c.ops) {
            ApplyDictionaryOp(*grid, op);
            args.push_back(op);
        }
        const Bytes ours = NrbfCodec::WriteGridData(GridData(grid));
        Reference(args);
        EXPECT_EQ(ours, Load(File("reference.tovik")));

        Save(File("grid.tovik"), ours);
        EXPECT_EQ(Reference({"read", File("grid.tovik")}), Printed(*grid));
    }
}

TEST_F(NrbfMono, OurReaderTakesTheReferenceFiles) {
    // Removing 0 frees the first slot and adding 3 takes it, which is why 3 is listed before 7
    // below. The expected "2 3 4" is two entries, a hash size of 3 and a version of 4, one for
    // each of the four operations.
    Reference({"write-grid", File("reference.tovik"), "add:0:2", "add:7:4", "remove:0", "add:3:8"});
    const auto grid = NrbfCodec::ReadGridData(Load(File("reference.tovik")));
    ASSERT_EQ(grid.status, Tovik::Common::SaveReadStatus::Ok) << grid.error;
    EXPECT_EQ(Printed(*grid.record->currentGrid), "GridData\ncurrentGrid=2 3 4 : 3=8,7=4\n");

    Reference({"write-player", File("reference.tovik"), Hex("Level9"), Bits(50), "9", "1", "1",
               "add:" + Bits(3)});
    const auto player = NrbfCodec::ReadPlayerData(Load(File("reference.tovik")));
    ASSERT_EQ(player.status, Tovik::Common::SaveReadStatus::Ok) << player.error;
    EXPECT_EQ(player.record->level, "Level9");
    // The file holds a single price, yet the list must come back with the capacity of 4 it had
    // when written, not one trimmed to its count.
    EXPECT_EQ(player.record->prices->Capacity(), 4u);
}

}  // namespace
