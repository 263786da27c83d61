/*
 * Tests the helper functions that treat an object's clips and the motions on its descendants as
 * one animation under a shared name. Playing, stopping, looping and seeking go to both sides, each
 * at its own length, and the tests then ask the two facades directly what happened. The door has a
 * 1 s clip "open" and a 2 s clip "close", and the leaf below it a 3 s motion "open", so the
 * differing lengths show which side answered. Nothing here advances time; the positions are those
 * the calls set. Calls with a null object must simply return, with zero or false where there is a
 * result.
 */
#include "scene/AnimationUtils.h"

#include "ClipsSceneTestSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class AnimationUtilsTest : public clipstest::ClipsSceneTest
{
protected:
    void SetUp() override
    {
        // The base builds the object tree, so the lookups have to come after it.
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

    // Both belong to the tree under m_root and are gone once TearDown resets it.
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
    // No motion is called "close", so the clip's 2 s stand alone.
    EXPECT_FLOAT_EQ(GetAnimationLength(door, "close"), 2.0f);
    EXPECT_EQ(GetAnimationLength(nullptr, "open"), 0.0f);
}

// The end is progress 1 on each side, not one common time: 1 s for the clip and 3 s for the
// motion.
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
    // Called on the root, above the door, so it has to walk down to reach both the door's clip and
    // the leaf's motion.
    StopAllAnimations(m_root.get());
    EXPECT_FALSE(door->GetAnimation().IsAnyPlaying());
    EXPECT_FALSE(leaf->GetMotion().IsAnyPlaying());
    StopAllAnimations(nullptr);
}

TEST_F(AnimationUtilsTest, SwitchContinuesFromTheMirroredPoint)
{
    OpenAt(0.3f);
    // The target comes first, then the animation being left. At 0.3 of "open" the mirrored point
    // of "close" is 1 - 0.3 = 0.7, so the door turns back from where it stands instead of jumping.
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
    // Each round puts "close" back to 0.4. A target that already plays keeps its place, and only
    // the instant switch moves it, to its end.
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
    // An instant switch ignores the mirrored point, which would be 0.7, and goes straight to the
    // end.
    SwitchAnimation(door, "close", "open", true);
    EXPECT_FLOAT_EQ(door->GetAnimation().GetProgress("close"), 1.0f);
    // "from" does not play: p is 1 and "to" starts at its beginning.
    StopAllAnimations(door);
    // With p = 1 the mirrored start is 1 - 1 = 0.
    SwitchAnimation(door, "open", "close", false);
    EXPECT_TRUE(door->GetAnimation().IsPlaying("open"));
    EXPECT_FLOAT_EQ(door->GetAnimation().GetProgress("open"), 0.0f);
    SwitchAnimation(nullptr, "open", "close", true);
}

TEST_F(AnimationUtilsTest, PlayingAsksTheMotionOnlyWhenTheClipIsStill)
{
    // The probe's component counts how often it is asked whether a motion plays, which shows
    // whether the search went past the clip.
    auto* probe = new ComponentObject("probe", door); // owned by the door
    PlayAnimation(door, "open");
    EXPECT_TRUE(IsAnimationPlaying(door, "open"));
    EXPECT_EQ(probe->component.playingAsks, 0) << "the motion was asked while the clip plays";

    // Stops the clip alone, through its own facade; StopAnimation would have ended the motion as
    // well.
    door->GetAnimation().Stop("open"); // the leaf's 3 s motion goes on
    EXPECT_TRUE(IsAnimationPlaying(door, "open"));
    EXPECT_FALSE(IsAnimationPlaying(door, "close"));
    EXPECT_GT(probe->component.playingAsks, 0) << "the probe is reached when the motion is asked";
    // The motion itself is not stopped here; hiding its object is enough to leave it out of the
    // answer.
    leaf->SetVisible(false);
    EXPECT_FALSE(IsAnimationPlaying(door, "open")) << "a hidden descendant's motion counts";
    EXPECT_FALSE(IsAnimationPlaying(nullptr, "open"));
}

TEST_F(AnimationUtilsTest, LoopSettingStartsNothingAndReachesClipAndMotion)
{
    // Added before the call under test, so that its component records the name and flag passed on
    // to motions.
    auto* probe = new ComponentObject("probe", door);
    SetAnimationLoop(door, "open", true);
    EXPECT_FALSE(door->GetAnimation().IsAnyPlaying());
    EXPECT_FALSE(leaf->GetMotion().IsAnyPlaying());
    ASSERT_EQ(probe->component.loops.size(), 1u);
    EXPECT_EQ(probe->component.loops[0], std::make_pair(std::string("open"), true));
    // The setting was stored while nothing played; a plain start afterwards picks it up on both
    // sides.
    PlayAnimation(door, "open");
    EXPECT_TRUE(door->GetAnimation().IsLooping("open"));
    EXPECT_TRUE(leaf->GetMotion().IsLooping("open"));

    // Any mode but 0 loops.
    PlayAnimationEx(door, "close", 0);
    EXPECT_TRUE(door->GetAnimation().IsPlaying("close"));
    EXPECT_FALSE(door->GetAnimation().IsLooping("close"));
    // "close" is already playing without a loop, so this also shows that a repeated start can turn
    // looping on.
    PlayAnimationEx(door, "close", 2);
    EXPECT_TRUE(door->GetAnimation().IsLooping("close"));
    SetAnimationLoop(nullptr, "open", true);
    PlayAnimationEx(nullptr, "open", 1);
}

namespace
{
// The leaf's motion is "creak", a name the door's clips lack.
class MotionOnlyNameTest : public clipstest::ClipsSceneTest
{
protected:
    // Does not call the base SetUp, which would add "opener" with the motion "open". The model
    // keeps its name, so the same scene gets a leaf that knows only "creak". Models must be added
    // before the scene is opened.
    void SetUp() override
    {
        m_scenes.Add("anim", animtest::MakeAnimScene());
        m_scenes.Add("opener", clipstest::MakeFrameMotionScene("creak", 3));
        Open(clipstest::Folder(), "clips");
    }
};
} // namespace

TEST_F(MotionOnlyNameTest, ANameOfOneFacadePlaysOnlyThere)
{
    cGameObject* door = Find("door");
    cGameObject* leaf = Find("leaf");
    PlayAnimation(door, "creak");
    // A name that one side lacks is no error: the other side starts it and the door's clips stay
    // still.
    EXPECT_TRUE(leaf->GetMotion().IsPlaying("creak"));
    EXPECT_FALSE(door->GetAnimation().IsAnyPlaying());
    EXPECT_TRUE(IsAnimationPlaying(door, "creak"));

    PlayAnimation(door, "close");
    EXPECT_TRUE(door->GetAnimation().IsPlaying("close"));
    EXPECT_FALSE(leaf->GetMotion().IsPlaying("close"));
    EXPECT_TRUE(leaf->GetMotion().IsPlaying("creak")) << "a clip-only name left the motion alone";
}

namespace
{
// "gate": a 2 s clip "swing" on the object, a 4 s motion "swing" on its child.
class NamedAnimationTest : public clipstest::ClipsSceneTest
{
protected:
    // Replaces the base SetUp to use another folder and scene. Every test of this class starts
    // with the clip and the motion already playing.
    void SetUp() override
    {
        m_scenes.Add("anim", animtest::MakeAnimScene());
        m_scenes.Add("swinger", clipstest::MakeFrameMotionScene("swing", 4));
        Open(std::string(MV_FIXTURES_DIR) + "/helpers", "swing");
        gate = Find("gate");
        PlayAnimation(gate, "swing");
    }
    float ClipTime() { return gate->GetAnimation().GetTime("swing"); }
    // Asked on the gate although the motion sits on its child; the motion facade covers the
    // objects below.
    float MotionTime() { return gate->GetMotion().GetTime("swing"); }

    cGameObject* gate = nullptr;
};
} // namespace

TEST_F(NamedAnimationTest, ToEndAndProgressSeeEachFacadeAtItsOwnLength)
{
    SetAnimationToEnd(gate, "swing");
    EXPECT_FLOAT_EQ(ClipTime(), 2.0f);
    EXPECT_FLOAT_EQ(MotionTime(), 4.0f);

    // One progress gives two times: 0.25 of 2 s is 0.5 s, and 0.25 of 4 s is 1 s.
    SetAnimationProgress(gate, "swing", 0.25f);
    EXPECT_FLOAT_EQ(ClipTime(), 0.5f);
    EXPECT_FLOAT_EQ(MotionTime(), 1.0f);
    // The larger of the two progresses, whichever facade is further.
    gate->GetAnimation().SetProgress("swing", 0.75f);
    EXPECT_FLOAT_EQ(GetAnimationProgress(gate, "swing"), 0.75f);
    // Now the clip is behind, at 0.1 against 0.6, so the motion has to supply the answer.
    gate->GetAnimation().SetProgress("swing", 0.1f);
    gate->GetMotion().SetProgress("swing", 0.6f);
    EXPECT_FLOAT_EQ(GetAnimationProgress(gate, "swing"), 0.6f);
}

TEST_F(NamedAnimationTest, StopKeepsTheTimesAndResumeNeedsTheCurrentName)
{
    // Half of each length, 1 s and 2 s, are the times that must survive the stop.
    SetAnimationProgress(gate, "swing", 0.5f);
    StopAnimation(gate, "swing");
    EXPECT_FALSE(gate->GetAnimation().IsAnyPlaying());
    EXPECT_FALSE(gate->GetMotion().IsAnyPlaying());
    EXPECT_FLOAT_EQ(ClipTime(), 1.0f);
    EXPECT_FLOAT_EQ(MotionTime(), 2.0f);

    // "other" is not the animation that was stopped, so nothing may start again.
    ResumeAnimation(gate, "other");
    EXPECT_FALSE(gate->GetAnimation().IsAnyPlaying());
    EXPECT_FALSE(gate->GetMotion().IsAnyPlaying());
    ResumeAnimation(gate, "swing");
    EXPECT_TRUE(gate->GetAnimation().IsPlaying("swing"));
    EXPECT_TRUE(gate->GetMotion().IsPlaying("swing"));
}

TEST_F(NamedAnimationTest, LengthReachesClipAndMotion)
{
    // The clip shows the new length at once, while already playing; the motion is checked only
    // after the restart below.
    SetAnimationLength(gate, "swing", 8.0f);
    EXPECT_FLOAT_EQ(gate->GetAnimation().GetLength("swing"), 8.0f);
    // A motion takes its new length when it next starts.
    PlayAnimation(gate, "swing");
    EXPECT_FLOAT_EQ(gate->GetAnimation().GetLength("swing"), 8.0f);
    EXPECT_FLOAT_EQ(gate->GetMotion().GetLength("swing"), 8.0f);
    EXPECT_FLOAT_EQ(GetAnimationLength(gate, "swing"), 8.0f);
}

TEST_F(NamedAnimationTest, ANullObjectDoesNothingAndGivesZero)
{
    StopAnimation(nullptr, "swing");
    ResumeAnimation(nullptr, "swing");
    SetAnimationLength(nullptr, "swing", 1.0f);
    SetAnimationProgress(nullptr, "swing", 0.5f);
    EXPECT_EQ(GetAnimationProgress(nullptr, "swing"), 0.0f);
}

// A clip counts anywhere below, hidden or not; a motion only on a visible path.
TEST_F(AnimationUtilsTest, AnimatingSeesClipsBelowAndMotionsOnVisibleObjects)
{
    cGameObject* root = m_root.get();
    EXPECT_FALSE(IsObjectAnimating(root));
    EXPECT_FALSE(IsObjectAnimating(nullptr));
    // Played on the clip facade directly, so the leaf's motion stays still and the clip alone
    // accounts for the answer.
    door->GetAnimation().Play("open");
    door->SetVisible(false);
    EXPECT_TRUE(IsObjectAnimating(root));
    door->GetAnimation().StopAll();
    // The door must be visible again before the motion is tested, since the leaf lies below it and
    // a motion counts only on a visible path.
    door->SetVisible(true);
    EXPECT_FALSE(IsObjectAnimating(root));
    leaf->GetMotion().Play("open");
    EXPECT_TRUE(IsObjectAnimating(root));
    leaf->SetVisible(false);
    EXPECT_FALSE(IsObjectAnimating(root));
    // The leaf is still hidden, but the visibility of the object the question starts from is not
    // considered.
    EXPECT_TRUE(IsObjectAnimating(leaf)) << "the object itself counts";
}

TEST_F(AnimationUtilsTest, AnimationTimePosesClipAndMotionAndLeavesThemStopped)
{
    // Nothing was playing before, so the call can pose an animation by name without an earlier
    // start.
    SetObjectAnimationTime(door, "open", 0.25f);
    EXPECT_FLOAT_EQ(door->GetAnimation().GetTime("open"), 0.25f); // of the 1 s clip
    EXPECT_FLOAT_EQ(leaf->GetMotion().GetTime("open"), 0.75f);    // of the 3 s motion
    EXPECT_FALSE(IsObjectAnimating(m_root.get()));
    // Only the clip has this name: 0.25 of its 2 s is 0.5 s.
    SetObjectAnimationTime(door, "close", 0.25f);
    EXPECT_FLOAT_EQ(door->GetAnimation().GetTime("close"), 0.5f);
    EXPECT_FALSE(door->GetAnimation().IsPlaying("close"));
    SetObjectAnimationTime(nullptr, "open", 0.5f);
}
