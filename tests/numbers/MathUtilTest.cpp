/*
 * Checks MathUtil's rounding up, its clamping at both ends, and that reseeding replays the same
 * draw from [0, 1).
 */
#include "numbers/MathUtil.h"

#include <gtest/gtest.h>

using Quillon::MathUtil;

TEST(MathUtil, RoundingClampingAndSeededDraws) {
    EXPECT_EQ(MathUtil::CeilToInt(1.2f), 2);
    // Rounding goes towards positive infinity, so -1.8 gives -1, not -2.
    EXPECT_EQ(MathUtil::CeilToInt(-1.8f), -1);
    EXPECT_EQ(MathUtil::CeilToInt(3.0f), 3);
    EXPECT_EQ(MathUtil::ClampMinMax(5, 0, 3), 3);
    EXPECT_EQ(MathUtil::ClampMinMax(-5, 0, 3), 0);
    EXPECT_EQ(MathUtil::ClampMinMax(2, 0, 3), 2);
    MathUtil::Seed(42);
    const float first = MathUtil::RandomZeroOne();
    MathUtil::Seed(42);
    EXPECT_EQ(MathUtil::RandomZeroOne(), first);
    for (int i = 0; i < 1000; ++i) {
        const float r = MathUtil::RandomZeroOne();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}
