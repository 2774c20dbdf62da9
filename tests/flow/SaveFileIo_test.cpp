// Save files are replaced whole and read back with a size cap.
#include "flow/SaveFileIo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Tovik::Common::SaveFileIo;
using Bytes = std::vector<std::uint8_t>;

// Gives each test a new temporary folder of its own, so files left by one test cannot affect
// another or its count of folder entries.
class SaveFileIoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "holdfast-savefile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Path(const char* name) const { return (folder_ / name).string(); }

    fs::path folder_;
};

TEST_F(SaveFileIoTest, WriteReplacesTheFileWholeAndLeavesNoTemporary) {
    const std::string path = Path("grid.tovik");
    ASSERT_FALSE(SaveFileIo::WriteFile(path, Bytes(100, 0xAB)).has_value());
    // The second content is shorter on purpose: written over the first without replacing it, it
    // would leave 97 old bytes at the end.
    ASSERT_FALSE(SaveFileIo::WriteFile(path, Bytes{1, 2, 3}).has_value());
    const auto read = SaveFileIo::ReadFile(path);
    ASSERT_EQ(read.status, SaveFileIo::ReadStatus::Ok) << read.error;
    EXPECT_EQ(read.bytes, (Bytes{1, 2, 3}));
    // Counts the folder's entries: one means that only the save itself remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(SaveFileIoTest, FailedWriteKeepsTheOldFile) {
    const std::string path = Path("manager.tovik");
    ASSERT_FALSE(SaveFileIo::WriteFile(path, Bytes{7}).has_value());
    fs::create_directory(path + ".tmp");  // the temporary cannot be created
    const auto error = SaveFileIo::WriteFile(path, Bytes{8, 9});
    ASSERT_TRUE(error.has_value());
    // The message must name the save that failed, so that it can be told which file was not
    // written.
    EXPECT_NE(error->find(path), std::string::npos);
    EXPECT_EQ(SaveFileIo::ReadFile(path).bytes, Bytes{7});

    // A missing parent folder is an error; the writer does not create it.
    EXPECT_TRUE(SaveFileIo::WriteFile(Path("no-such-folder/grid.tovik"), Bytes{1}).has_value());
}

TEST_F(SaveFileIoTest, ReadTellsMissingFromFailed) {
    EXPECT_EQ(SaveFileIo::ReadFile(Path("absent.tovik")).status, SaveFileIo::ReadStatus::Missing);

    // A folder exists but cannot be read as a file, so it must be Failed and not Missing.
    const auto folder = SaveFileIo::ReadFile(folder_.string());
    EXPECT_EQ(folder.status, SaveFileIo::ReadStatus::Failed);
    EXPECT_FALSE(folder.error.empty());

    const std::string big = Path("big.tovik");
    ASSERT_FALSE(SaveFileIo::WriteFile(big, Bytes(65, 0)).has_value());
    // The cap is inclusive: 65 bytes pass a limit of 65 and fail a limit of 64. The refused read
    // returns no bytes at all, rather than the first 64.
    EXPECT_EQ(SaveFileIo::ReadFile(big, 65).status, SaveFileIo::ReadStatus::Ok);
    const auto tooBig = SaveFileIo::ReadFile(big, 64);
    EXPECT_EQ(tooBig.status, SaveFileIo::ReadStatus::Failed);
    EXPECT_TRUE(tooBig.bytes.empty());
    EXPECT_NE(tooBig.error.find("larger than 64"), std::string::npos);
}

}  // namespace
