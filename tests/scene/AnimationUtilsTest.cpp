#include "scene/AnimationUtils.h"

#include "ClipsSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AnimationUtilsTest : public clipstest::ClipsSceneTest
{
protected:
    void SetUp() override
    {
        ClipsSceneTest::SetUp();
        door = Find("door");
        leaf = Find("leaf");
    }
    // "open" posed at the progress on the door's clip and the leaf's motion.
    void OpenAt(float progress)
    {
        PlayAnimation(door, "open");
        door->GetAnimation().SetProgress("open", progress);
        door->GetMotion().SetProgress("open", progress);
    }

    cGameObject* door = nullptr;
    cGameObject* leaf = nullptr;
};
} // namespace

TEST_F(AnimationUtilsTest, LengthIsTheLongerOfClipAndMotion)
{
    PlayAnimation(door, "open");
    EXPECT_TRUE(door->GetAnimation().IsPlaying("open"));
    EXPECT_TRUE(leaf->GetMotion().IsPlaying("open"));
    EXPECT_FLOAT_EQ(GetAnimationLength(door, "open"), 3.0f); // the motion; the clip is 1 s
    EXPECT_FLOAT_EQ(GetAnimationLength(door, "close"), 2.0f);
    EXPECT_EQ(GetAnimationLength(nullptr, "open"), 0.0f);
}

TEST_F(AnimationUtilsTest, ToEndPutsClipAndMotionEachAtItsOwnEnd)
{
    PlayAnimation(door, "open");
    SetAnimationToEnd(door, "open");
    EXPECT_FLOAT_EQ(door->GetAnimation().GetTime("open"), 1.0f);
    EXPECT_FLOAT_EQ(door->GetMotion().GetTime("open"), 3.0f);
    SetAnimationToEnd(nullptr, "open");
}

TEST_F(AnimationUtilsTest, StopAllStopsClipsAndMotionsBelow)
{
    PlayAnimation(door, "open");
    StopAllAnimations(m_root.get());
    EXPECT_FALSE(door->GetAnimation().IsAnyPlaying());
    EXPECT_FALSE(leaf->GetMotion().IsAnyPlaying());
    StopAllAnimations(nullptr);
}

TEST_F(AnimationUtilsTest, SwitchContinuesFromTheMirroredPoint)
{
    OpenAt(0.3f);
    SwitchAnimation(door, "close", "open", false);
    EXPECT_TRUE(door->GetAnimation().IsPlaying("close"));
    EXPECT_NEAR(door->GetAnimation().GetProgress("close"), 0.7f, 1e-5f);
}

TEST_F(AnimationUtilsTest, SwitchWhenTheTargetClipAlreadyPlays)
{
    const struct
    {
        bool instant;
        float progress;
    } cases[] = {{false, 0.4f}, {true, 1.0f}};
    for (const auto& c : cases)
    {
        PlayAnimation(door, "close");
        door->GetAnimation().SetProgress("close", 0.4f);
        SwitchAnimation(door, "close", "open", c.instant);
        EXPECT_FLOAT_EQ(door->GetAnimation().GetProgress("close"), c.progress) << c.instant;
    }
}

TEST_F(AnimationUtilsTest, SwitchInstantOrFromAStoppedClip)
{
    OpenAt(0.3f);
    SwitchAnimation(door, "close", "open", true);
    EXPECT_FLOAT_EQ(door->GetAnimation().GetProgress("close"), 1.0f);
    // "from" does not play: p is 1 and "to" starts at its beginning.
    StopAllAnimations(door);
    SwitchAnimation(door, "open", "close", false);
    EXPECT_TRUE(door->GetAnimation().IsPlaying("open"));
    EXPECT_FLOAT_EQ(door->GetAnimation().GetProgress("open"), 0.0f);
    SwitchAnimation(nullptr, "open", "close", true);
}
