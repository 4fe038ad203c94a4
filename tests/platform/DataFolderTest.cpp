/*
 * Checks the words DataFolder::Problem returns for a folder the game is to save in: empty text
 * when it can be used, otherwise a full sentence with the path in it.
 */
#include "platform/DataFolder.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using Platform::DataFolder;
using TestSupport::TempDir;

TEST(DataFolderTest, AWritableFolderIsMadeAndLeftAsItWas) {
    TempDir dir;
    const auto folder = dir.path / "new" / "data";
    EXPECT_EQ(DataFolder::Problem(folder), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The folder and its missing parent are made, but the check leaves nothing behind in them.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(DataFolderTest, AFileInPlaceOfTheFolderIsNamed) {
    TempDir dir;
    std::ofstream(dir.path / "file") << "x";
    EXPECT_EQ(DataFolder::Problem(dir.path / "file"),
              "the data folder " + (dir.path / "file").string() + " is not a folder");
    // A plain file higher up the path blocks the folder too, and the message names the folder
    // asked for, not the file in the way.
    EXPECT_EQ(DataFolder::Problem(dir.path / "file" / "data"),
              "the data folder " + (dir.path / "file" / "data").string() + " is not a folder");
}

TEST(DataFolderTest, AFolderThatTakesNoFilesIsNamedWithWhatIsWrong) {
    // sysfs takes no new files from anybody, root included: a stand-in for a read-only folder.
    if (!std::filesystem::is_directory("/sys/kernel")) GTEST_SKIP() << "no sysfs";
    EXPECT_EQ(DataFolder::Problem("/sys/kernel"),
              "the data folder /sys/kernel does not let this user save files");
}

} // namespace
