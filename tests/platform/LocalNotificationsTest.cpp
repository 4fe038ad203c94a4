/*
 * Checks scheduling against the harness clock, which starts at kStart and moves only when told to
 * here. Entries go through Schedule, wait in Pending, and leave it when Launch finds them due.
 */
#include "platform/LocalNotifications.h"

#include "engine/ui/Toast.h"
#include "support/MediaHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Entry = Platform::LocalNotifications::Entry;
using Platform::LocalNotifications;

constexpr std::int64_t kStart = 1'700'000'000;

TEST(LocalNotificationsTest, KeptWithTheirDueTimesAndShownWhenDueAtTheNextStart) {
    MediaTest::Harness rt;
    LocalNotifications::Schedule("in two days", 48 * 3600);
    LocalNotifications::Schedule("tomorrow", 24 * 3600);
    // Sorted by due time, not by order of scheduling: 24 * 3600 = 86400 comes before 48 * 3600 =
    // 172800, though it was added second.
    EXPECT_EQ(LocalNotifications::Pending(),
              (std::vector<Entry>{{"tomorrow", kStart + 86400}, {"in two days", kStart + 172800}}));
    EXPECT_TRUE(LocalNotifications::Launch().empty()) << "nothing is due yet";

    rt.Clock().AdvanceSeconds(30 * 3600.0); // away for a day and a bit
    // 30 hours is past 24 but short of 48, so one entry is due. Launch returns it, shows it as a
    // toast and drops it from Pending.
    EXPECT_EQ(LocalNotifications::Launch(), (std::vector<Entry>{{"tomorrow", kStart + 86400}}));
    auto* toast = rt.Sc().Find("[Toast]")->GetComponent<Engine::Toast>();
    EXPECT_EQ(toast->Text(), "tomorrow");
    EXPECT_EQ(LocalNotifications::Pending(), (std::vector<Entry>{{"in two days", kStart + 172800}}));

    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST(LocalNotificationsTest, AnUnreadableFileIsKeptAsideNotLost) {
    MediaTest::Harness rt;
    const auto file = rt.DataDir() / LocalNotifications::FileName;
    std::ofstream(file) << "{not json";
    // This call is what reads the file and moves it aside, so the checks on the file names must
    // follow it.
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-" + std::to_string(kStart)));
    LocalNotifications::Schedule("fresh", 60);
    EXPECT_EQ(LocalNotifications::Pending().size(), 1u);
}

} // namespace
