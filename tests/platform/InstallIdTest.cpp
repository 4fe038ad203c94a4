/*
 * Exercises the install id that is kept in a file in the data folder. LoadOrCreate reads that
 * file, falls back on copies set aside earlier, and makes a new id only when neither gives a valid
 * one. Each test works in its own temporary folder, so the files it writes are the whole state.
 */
#include "platform/InstallId.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using TestSupport::TempDir;

using Platform::InstallId;

TEST(InstallIdTest, MadeOnceAndKeptAcrossRuns) {
    TempDir dir;
    const auto first = InstallId::LoadOrCreate(dir.path);
    EXPECT_TRUE(InstallId::IsValid(first)) << first;
    // Index 14 is the first character of the third group, after 8 + 1 + 4 + 1 others, where a
    // random UUID carries its version number 4.
    EXPECT_EQ(first[14], '4');
    EXPECT_EQ(InstallId::LoadOrCreate(dir.path), first);
    EXPECT_NE(InstallId::Generate(), first);
}

TEST(InstallIdTest, UnreadableFileIsMovedAsideNotOverwritten) {
    TempDir dir;
    std::ofstream(dir.path / InstallId::FileName) << "not an id\n";
    const auto id = InstallId::LoadOrCreate(dir.path);
    EXPECT_TRUE(InstallId::IsValid(id));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        // Only the start of the name is fixed, so the copy is found by its prefix and must still
        // hold the old text.
        if (entry.path().filename().string().starts_with("install_id.corrupt-")) {
            ++aside;
            std::ifstream in(entry.path());
            std::string kept;
            std::getline(in, kept);
            EXPECT_EQ(kept, "not an id");
        }
    }
    EXPECT_EQ(aside, 1);
}

// A slightly damaged file must not make a new account: the cash balance hangs on the id.
TEST(InstallIdTest, BlanksAndLineEndsAroundTheIdAreNotPartOfIt) {
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    for (const std::string& text :
         {id + "\r\n", id + "\r", id, "  " + id + " \t\n", "\n" + id + "\n", id + "\nmore"}) {
        SCOPED_TRACE(text);
        TempDir dir;
        std::ofstream(dir.path / InstallId::FileName, std::ios::binary) << text;
        EXPECT_EQ(InstallId::LoadOrCreate(dir.path), id);
        // One file in the folder means that the id was read in place, with no copy set aside.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
    }
}

TEST(InstallIdTest, ACopySetAsideEarlierIsTakenBackBeforeANewIdIsMade) {
    TempDir dir;
    const std::string id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    // What an earlier version did with "<id>\r": moved it aside and made a new one.
    std::ofstream(dir.path / "install_id.corrupt-1700000000", std::ios::binary) << id << "\r\n";
    std::ofstream(dir.path / InstallId::FileName) << "damaged\n";
    EXPECT_EQ(InstallId::LoadOrCreate(dir.path), id);
    // The second call shows that the recovered id lasts and is not replaced on the next run.
    EXPECT_EQ(InstallId::LoadOrCreate(dir.path), id);
}

// Only the lower-case form with hyphens and full length passes; the fourth text is one character
// short.
TEST(InstallIdTest, ValidityTable) {
    EXPECT_TRUE(InstallId::IsValid("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_FALSE(InstallId::IsValid("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_FALSE(InstallId::IsValid("0f8fad5bd9cb469fa16570867728950e"));
    EXPECT_FALSE(InstallId::IsValid("0f8fad5b-d9cb-469f-a165-70867728950"));
    EXPECT_FALSE(InstallId::IsValid(""));
}

} // namespace
