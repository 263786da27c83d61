/*
 * Tests the frame animation of a water sheet: properties set the frame count, the frames per line
 * and the cycle length, Update advances a wrapping time, and FrameMatrix turns that time into the
 * scale and offset of one cell.
 */
#include "SceneFileTestSupport.h"
#include "scene/cGameWater2d.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
using scenetest::LogCapture;

class GameWater2dTest : public scenetest::SceneFolderTest
{
protected:
    void SetUp() override
    {
        SceneFolderTest::SetUp();
        cSceneManager* manager = GetSceneManager();
        water = dynamic_cast<cGameWater2d*>(manager->GetFactory().Create("water2d", "water", manager->GetRoot()));
        ASSERT_NE(water, nullptr);
        // Messages logged while the scene and the object were set up must not count in the test's
        // check for an empty log.
        LogCapture::Lines().clear();
    }
    cGameWater2d* water = nullptr;
};

TEST_F(GameWater2dTest, SheetMatrixWalksTheFramesAndTimeWraps)
{
    EXPECT_STREQ(water->GetTypeName(), "water2d");
    water->SetProperty("frames", "60");
    water->SetProperty("frames_per_line", "8");
    water->SetProperty("speed", "2");
    struct Step
    {
        float dt;
        int column, row; // frames 3, 30 and 57
    };
    // The steps bring the time to 0.1, 1.0 and 1.9 of a 2 s cycle. At 1.0 s the frame is 30 of 60,
    // and 30 = 3 * 8 + 6 gives column 6, row 3.
    for (const Step& step : {Step{0.1f, 3, 0}, Step{0.9f, 6, 3}, Step{0.9f, 1, 7}})
    {
        water->Update(step.dt);
        const cMatrix4 m = water->FrameMatrix(water->GetTime());
        EXPECT_FLOAT_EQ(m.m[0][0], 0.125f);
        EXPECT_FLOAT_EQ(m.m[1][1], 0.125f);
        EXPECT_FLOAT_EQ(m.m[2][0], step.column * 0.125f) << water->GetTime();
        EXPECT_FLOAT_EQ(m.m[2][1], step.row * 0.125f) << water->GetTime();
        EXPECT_FLOAT_EQ(m.m[3][3], 1.0f);
    }
    water->Update(0.1f);
    EXPECT_FLOAT_EQ(water->GetTime(), 0.0f) << "a full cycle of 2 s starts over";
    EXPECT_TRUE(LogCapture::Lines().empty()) << "without an effect nothing is set or logged";
}

TEST_F(GameWater2dTest, PropertiesReadTheLeadingNumber)
{
    water->SetProperty("frames_per_line", "4 cells");
    water->SetProperty("frames", "16x");
    water->SetProperty("speed", "1.5s");
    water->Update(0.75f); // frame 8 of 16: column 0, row 2
    const cMatrix4 m = water->FrameMatrix(water->GetTime());
    EXPECT_FLOAT_EQ(m.m[0][0], 0.25f);
    EXPECT_FLOAT_EQ(m.m[2][0], 0.0f);
    EXPECT_FLOAT_EQ(m.m[2][1], 0.5f);
}
} // namespace
