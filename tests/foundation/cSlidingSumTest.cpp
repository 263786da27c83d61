/*
 * Checks how a sliding sum drops its oldest samples over the limit and stops at an empty queue.
 */
#include "foundation/cSlidingSum.h"

#include <gtest/gtest.h>

TEST(cSlidingSumTest, DropsTheOldestSamplesOverTheLimit)
{
    cSlidingSum sum(5.0f, 5);
    sum.AddToLast(1.0f);  // no sample: nothing
    EXPECT_TRUE(sum.GetSamples().empty());
    for (int i = 0; i < 3; ++i)
        sum.Add(2.0f);
    EXPECT_FLOAT_EQ(sum.GetSum(), 6.0f);  // appending does not trim
    // The last sample becomes 2.5 and the sum 6.5; over 5, the oldest 2 goes, leaving 4.5.
    sum.AddToLast(0.5f);
    EXPECT_FLOAT_EQ(sum.GetSum(), 4.5f);
    EXPECT_EQ(sum.GetSamples().size(), 2u);
    EXPECT_EQ(sum.GetCount(), 5);
}

TEST(cSlidingSumTest, ANegativeLimitEmptiesTheQueueAndStops)
{
    cSlidingSum sum(-1.0f, 1);
    sum.Add(0.0f);
    sum.Add(0.0f);
    sum.Trim();
    EXPECT_TRUE(sum.GetSamples().empty());
    EXPECT_EQ(sum.GetSum(), 0.0f);
}
