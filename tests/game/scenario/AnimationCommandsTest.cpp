// "animation", "animation_rnd" and the animation time on the live scene
// "cmd_loc".
#include "CommandTestSupport.h"
#include "scenario/cAnimationCmd.h"
#include "scenario/cAnimationRndCmd.h"
#include "scenario/cHintNode.h"
#include "scene/AnimationUtils.h"

namespace {

using Command = scripttest::FakeScriptProfile::Command;

class AnimationCommands : public scripttest::CommandTest {
 protected:
  // The base fixture has to be set up before the live scene can be opened on it.
  void SetUp() override {
    CommandTest::SetUp();
    OpenLive("cmd_animation", true);
  }
};

TEST_F(AnimationCommands, AttributeOrderPicksModeClipAndObject) {
  Enter("order");
  Frames(1);
  EXPECT_EQ(Log("cmd_animation"), (std::vector<Command>{{rcPlayAnimation, "door", "open", ""},
                                                         {rcStopAnimation, "start", "open", ""}}));
  EXPECT_TRUE(Object("door")->GetMotion().IsPlaying("open"));
  auto* animation = dynamic_cast<cAnimationCmd*>(At("order", {0}));
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(animation->GetItems().size(), 2u);  // an item without attributes adds nothing
  cHintNode hints;
  animation->BuildHints(hints);
  // The command's two items share a single hint node.
  ASSERT_EQ(hints.children.size(), 1u);
  EXPECT_EQ(hints.children[0].type, hlAnimation);
}

TEST_F(AnimationCommands, ALoopNeverHoldsAZeroDelay) {
  // A looping animation has no end to wait for, so the command must be done in its first frame.
  EXPECT_EQ(FramesUntilDone("loop", 10), 1);
  EXPECT_EQ(Log("cmd_animation"), (std::vector<Command>{{rcPlayAnimationLoop, "fan", "spin", "true"},
                                                         {rcPlayAnimation, "fan", "spin", ""}}));
  EXPECT_TRUE(Object("fan")->GetMotion().IsLooping("spin"));
}

TEST_F(AnimationCommands, AnEarlyItemReleasesAZeroDelayBeforeTheEnd) {
  // The limit of 400 frames lies beyond the whole 3 s motion. A delay held to the end would show
  // up as about 180 frames, outside the range checked below, instead of about 150.
  int frames = FramesUntilDone("early", 400);
  EXPECT_GE(frames, 150);  // 2.5 s of the 3 s motion, started in frame 1
  EXPECT_LE(frames, 152);
  EXPECT_TRUE(Object("door")->GetMotion().IsPlaying("open"));
}

TEST_F(AnimationCommands, FinishOfAFarObjectOnlyClearsItsLoopFlag) {
  Enter("finish");
  Frames(1);
  // The command is logged for the other location with the loop flag "false", and the scene that is
  // open receives nothing.
  EXPECT_EQ(Log("other_loc"), (std::vector<Command>{{rcPlayAnimationLoop, "fan", "spin", "false"}}));
  EXPECT_TRUE(Log("cmd_animation").empty());
}

TEST_F(AnimationCommands, RandomAnimationsAreRegisteredWhenTheScriptIsAttached) {
  // No state is entered first: the entries must already be there once SetUp has opened the scene.
  const std::vector<RandomAnimationEntry>& entries = Logic().GetRandomAnimations();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "blink");
  EXPECT_EQ(entries[0].weight, 1.0f);
  EXPECT_EQ(entries[1].name, "turn");
  EXPECT_EQ(entries[1].weight, 3.0f);
  // The sum of the entry weights, 1 + 3.
  EXPECT_EQ(Logic().GetRandomAnimationWeight(), 4.0f);
  EXPECT_EQ(Logic().GetIdleInterval(), 8.0f);

  // Parsed apart from the live scene to check the defaults: an interval of 180 and a weight of 1.
  // Both items have an empty name, and the second adds no further entry.
  auto tree = scripttest::ParseStateText("<s><animation_rnd><item/><item/></animation_rnd></s>");
  auto* unnamed = dynamic_cast<cAnimationRndCmd*>(tree->GetChildren().at(0).get());
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->GetInterval(), 180.0f);
  ASSERT_EQ(unnamed->GetEntries().size(), 1u);
  EXPECT_EQ(unnamed->GetEntries()[0].name, "");
  EXPECT_EQ(unnamed->GetEntries()[0].weight, 1.0f);
}

TEST_F(AnimationCommands, AnimationTimeIsTheLargerOfClipAndMotion) {
  cGameObject* clock = Object("clock");
  PlayAnimation(clock, "tick");
  // Both times are set by hand, so no frames need to run. The clip leads first with 1.5 against
  // 0.25, then the motion leads with 0.25 against 0.1.
  clock->GetAnimation().SetTime("tick", 1.5f);
  clock->GetMotion().SetTime("tick", 0.25f);
  EXPECT_FLOAT_EQ(GetAnimationTime(clock, "tick"), 1.5f);
  clock->GetAnimation().SetTime("tick", 0.1f);
  EXPECT_FLOAT_EQ(GetAnimationTime(clock, "tick"), 0.25f);

  PlayAnimation(clock, "tock");  // a clip without a motion of its name
  clock->GetAnimation().SetTime("tock", 0.75f);
  EXPECT_FLOAT_EQ(GetAnimationTime(clock, "tock"), 0.75f);
  // A null object is accepted and gives time 0.
  EXPECT_EQ(GetAnimationTime(nullptr, "tick"), 0.0f);
}

}  // namespace
