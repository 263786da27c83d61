/*
 * Checks that a linear curve holds its end values outside its points, and that the fade curve is
 * shared.
 */
#include "foundation/cLinearCurve.h"

#include <gtest/gtest.h>

TEST(cLinearCurveTest, HoldsTheEndsAndInterpolatesTheSegmentThatEndsPastX)
{
    // On the last segment 1.15 lies halfway between 0.8 and 1.5, so 0 to 1.5 gives 0.75.
    const cLinearCurve curve({{0, 0}, {0.8f, 0}, {1.5f, 1.5f}});
    const struct
    {
        float x, y;
    } cases[] = {{-1, 0}, {0, 0}, {0.4f, 0}, {0.8f, 0}, {1.15f, 0.75f}, {1.5f, 1.5f}, {2, 1.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(curve.Evaluate(c.x), c.y) << c.x;
    EXPECT_EQ(cLinearCurve().Evaluate(1.0f), 0.0f);
}

TEST(cLinearCurveTest, TheSharedFadeCurveIsOneInstance)
{
    GetSharedFadeCurve().SetPoints({{0, 0}, {0.2f, 0.2f}});
    EXPECT_EQ(&GetSharedFadeCurve(), &GetSharedFadeCurve());
    EXPECT_FLOAT_EQ(GetSharedFadeCurve().Evaluate(0.1f), 0.1f);
}
