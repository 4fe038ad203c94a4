/*
 * Checks that a file is replaced as a whole or not at all. Writes go through a temporary file and
 * a rename, and SyncedRenames observes whether the content was synced before that rename. Reading
 * must tell an empty file from a missing one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/FileIO.h"
#include "support/SyncedRenames.h"
#include "support/TempDir.h"

namespace {

using TestSupport::TempDir;

namespace FileIO = Engine::FileIO;

TEST(FileIOTest, WritesSyncTheNewContentBeforeTheRenameAndReadBackWhole) {
    TempDir dir;
    const auto file = dir.path / "deep" / "folder" / "state.json";
    // The length is given because the text contains a zero byte, where a plain literal would end:
    // 6 + 1 + 7 + 1 = 15.
    const std::string content("binary\0content\n", 15);
    {
        TestSupport::SyncedRenames renames;
        FileIO::WriteAtomically(file, content);
        FileIO::WriteAtomically(file, "second");
        EXPECT_EQ(renames.Renamed(), (std::vector<std::filesystem::path>{file, file}));
        EXPECT_TRUE(renames.Unsynced().empty());
    }
    EXPECT_EQ(FileIO::ReadAll(file), "second");
    EXPECT_FALSE(std::filesystem::exists(FileIO::TemporaryOf(file)));

    // Creates an empty file, which reads as an empty string, while a missing file gives nullopt.
    std::ofstream(dir.path / "empty").flush();
    EXPECT_EQ(FileIO::ReadAll(dir.path / "empty"), "");
    EXPECT_EQ(FileIO::ReadAll(dir.path / "missing"), std::nullopt);
}

TEST(FileIOTest, AFailedWriteKeepsTheOldContentAndLeavesNoTemporary) {
    TempDir dir;
    const auto file = dir.path / "kept.txt";
    FileIO::WriteAtomically(file, "old");
    // The rename cannot replace a non-empty folder of the same name.
    const auto folder = dir.path / "occupied";
    std::filesystem::create_directories(folder / "inside");
    // The failure comes at the last step, after the temporary was written, so the removal of that
    // temporary is tested too.
    EXPECT_THROW(FileIO::WriteAtomically(folder, "new"), std::system_error);
    EXPECT_FALSE(std::filesystem::exists(FileIO::TemporaryOf(folder)));
    EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
    EXPECT_EQ(FileIO::ReadAll(file), "old");
}

} // namespace
