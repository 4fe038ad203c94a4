// Once the pools are warm, a lane that throws and knocks skittles in view (hit, jump, fall, fade,
// payment, fly label, coin labels, button refresh, the next set) makes no heap allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/GameHarness.h"
#include "support/counting/CountingAllocator.h"

namespace {

TEST(KnockedSkittle, MakesNoHeapAllocationOnceWarm) {
    GameTest::GameHarness h("allocations", true, [](Engine::KeyValueStore& store) {
        store.SetInt("MaxOpenedLevel", 0);
        store.SetInt("Level_0_buyed", 1);
        store.SetInt("Level_0_SpeedUpgrade", 200);
        store.SetInt("Level_0_CountUpgrade", 10);
    });
    h.Seconds(20);
    const Quillon::BigInteger coins = h.Game().Coins;
    const long long before = Counting::Allocations();
    h.Seconds(10);
    const long long made = Counting::Allocations() - before;
    const std::int64_t knocked = Quillon::BigInteger::ToInt64(h.Game().Coins - coins);
    ASSERT_GT(knocked, 20) << "the lane must have been knocking skittles";
    EXPECT_EQ(made, 0) << "heap allocations while " << knocked << " skittles were knocked";
}

} // namespace
