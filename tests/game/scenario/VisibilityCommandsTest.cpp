// "show", "hide", "enable", "disable", "isvisible" and "isenabled" on the
// live scene "cmd_loc" and on "other_loc", which is never loaded.
#include "CommandTestSupport.h"
#include "scenario/cDelayManager.h"
#include "scenario/cHintNode.h"
#include "scenario/cShowCmd.h"
#include "scene/ObjectTreeUtils.h"

namespace {

using Command = scripttest::FakeScriptProfile::Command;

// Enters named script states, lets frames pass and compares the commands logged per location, the
// scene objects themselves and the number of fades still running. An object's change appears in
// the log as up to three records, click state, visibility and alpha, and whole logs are compared,
// so their order counts. A location without a scene gets the records alone; they take effect once
// a form of that name is attached to the profile. The state tests read the same records back.
class VisibilityCommands : public scripttest::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    OpenLive("cmd_visibility", true);
  }
  float Alpha(const std::string& path) { return Object(path)->GetTransform().GetAlpha(); }
};

TEST_F(VisibilityCommands, ClickableObjectsSwitchAtOnceAndTakeTheirClickState) {
  struct {
    const char* state;
    const char* location;
    bool shown;
  } const rows[] = {
      {"show_lever", "cmd_visibility", true},
      {"hide_lever", "cmd_visibility", false},
      {"show_far_lever", "other_loc", true},
      {"hide_far_lever", "other_loc", false},
  };
  for (const auto& row : rows) {
    // Emptied per row, so the comparison below sees the records of this state alone.
    Log(row.location).clear();
    Enter(row.state);
    Frames(1);
    std::string flag = row.shown ? "true" : "false";
    // The click state comes first, then visibility, then alpha. Alpha is logged as text with six
    // decimals, so "1" would not match.
    EXPECT_EQ(Log(row.location), (std::vector<Command>{{rcClickEnable, "c_lever", flag, ""},
                                                        {rcVisible, "c_lever", flag, ""},
                                                        {rcAlpha, "c_lever", row.shown ? "1.000000" : "0.000000", ""}}))
        << row.state;
    // The far location has no objects to look at, so its rows end with the log.
    if (std::string(row.location) != "other_loc") {
      EXPECT_EQ(Object("c_lever")->IsVisible(), row.shown) << row.state;
      EXPECT_EQ(Alpha("c_lever"), row.shown ? 1.0f : 0.0f) << row.state;
      EXPECT_EQ(IsClickEnabled(Object("c_lever")), row.shown) << row.state;
    }
  }
  EXPECT_EQ(form->GetDelays().GetFadeCount(), 0u);
}

TEST_F(VisibilityCommands, PlainObjectsFadeAndAZeroDelayWaitsForAFadeIn) {
  // The result -1 means that the state was not done within the 15 frames: the zero delay is still
  // held by the fade-in.
  EXPECT_EQ(FramesUntilDone("show_statue", 15), -1);
  EXPECT_TRUE(Log("cmd_visibility").empty()) << "recorded only when the fade ends";
  // Half a second of frames after the start in frame 1.
  EXPECT_EQ(FramesUntilSet("done", 60), 16);
  EXPECT_TRUE(Object("statue")->IsVisible());
  EXPECT_EQ(Alpha("statue"), 1.0f);
  // Recorded by the fade's end, no click state.
  EXPECT_EQ(Log("cmd_visibility"), (std::vector<Command>{{rcVisible, "statue", "true", ""},
                                                          {rcAlpha, "statue", "1.000000", ""}}));
}

TEST_F(VisibilityCommands, OnlyAnExplicitFadeHoldsAZeroDelayBelowAHide) {
  // Counted as in the statue's test, with the start in frame 1, the fade takes the 120 frames
  // after it and the delay lets go in frame 121.
  EXPECT_EQ(FramesUntilDone("hide_vase_slowly", 300), 121);
  Frames(1);  // the summed frame steps may leave the fade a rounding short of its end
  EXPECT_FALSE(Object("vase")->IsVisible());
  // The click state leads the log, ahead of the records that a fade writes when it ends.
  EXPECT_EQ(Log("cmd_visibility").front(), (Command{rcClickEnable, "vase", "false", ""}));

  Scenario().Restart("quiet");
  // Without a fade time in the script the delay passes in frame 1, even though the door is still
  // fading, as the count below shows.
  EXPECT_EQ(FramesUntilDone("hide_door", 10), 1);
  EXPECT_EQ(form->GetDelays().GetFadeCount(), 1u);  // the default half second runs on
}

TEST_F(VisibilityCommands, AFadeTimeThatIsNoNumberEndsAtOnce) {
  Enter("hide_door_now");
  Frames(1);
  EXPECT_FALSE(Object("door")->IsVisible());
  // No fade is left running, and both records are already there after a single frame.
  EXPECT_EQ(form->GetDelays().GetFadeCount(), 0u);
  EXPECT_EQ(Log("cmd_visibility"), (std::vector<Command>{{rcVisible, "door", "false", ""},
                                                          {rcAlpha, "door", "0.000000", ""}}));
}

TEST_F(VisibilityCommands, KeywordsAfterAFadeModeAreObjects) {
  Enter("keywords");
  Frames(1);
  auto* nofade = dynamic_cast<cShowCmd*>(At("keywords", {0}));
  ASSERT_NE(nofade, nullptr);
  // Once a fade mode has been read, "dont_enable" is taken as an object's name. The click switch
  // therefore stays on, and "p_panel" gets its click state.
  EXPECT_EQ(nofade->GetObjects(), (std::vector<std::string>{"dont_enable", "p_panel"}));
  EXPECT_TRUE(nofade->GetSetClickEnable());
  // Index 2 is the first record of "p_panel"; the two before it belong to the object listed ahead
  // of it.
  EXPECT_EQ(Log("cmd_visibility")[2], (Command{rcClickEnable, "p_panel", "true", ""}));
  // "dont_enable" before any object: no click state for the far switch.
  EXPECT_EQ(Log("other_loc"), (std::vector<Command>{{rcVisible, "c_switch", "true", ""},
                                                     {rcAlpha, "c_switch", "1.000000", ""}}));
}

TEST_F(VisibilityCommands, ClickStatesOfAnotherLocationApplyWhenItIsBuilt) {
  Enter("elsewhere");
  Frames(1);
  // Enabling and disabling log the click state alone, without visibility or alpha.
  EXPECT_EQ(Log("other_loc"), (std::vector<Command>{{rcClickEnable, "lamp", "false", ""},
                                                     {rcClickEnable, "door", "true", ""}}));
  cLocationForm other("other_loc", nullptr);
  auto* root = new cGameObject("other_scene", &other);
  new cGameObject("lamp", root);
  other.SetSceneRoot(root);
  // The lamp starts clickable, so the false after Attach can come only from the stored record.
  SetClickEnable(root->FindChild("lamp"), true);
  profile.Attach(other);
  EXPECT_FALSE(IsClickEnabled(root->FindChild("lamp")));
  // The form is a local object, so it is detached while it still exists.
  profile.Detach(other);
}

TEST_F(VisibilityCommands, StateTestsAnswerByTheLastRecordedStates) {
  profile.AddCommand("cmd_visibility", rcVisible, "c_lever", "true", "");
  Enter("tests");
  Frames(1);
  EXPECT_EQ(Var("seen"), "false");  // the statue has no state yet
  cHintNode hints;
  At("tests", {0})->BuildHints(hints);
  ASSERT_EQ(hints.children.size(), 1u);
  EXPECT_EQ(hints.children[0].type, hlAnimation);

  // Both objects have to be recorded as visible: adding the statue turns the answer to "true", and
  // hiding the lever below turns it back. The state is evaluated anew in each frame, without
  // entering it again.
  profile.AddCommand("cmd_visibility", rcVisible, "statue", "true", "");
  Frames(1);
  EXPECT_EQ(Var("seen"), "true");
  profile.AddCommand("cmd_visibility", rcVisible, "c_lever", "false", "");
  Frames(1);
  EXPECT_EQ(Var("seen"), "false");

  // One of the two records belongs to another location, so the test has to look beyond the form's
  // own log.
  profile.AddCommand("cmd_visibility", rcClickEnable, "c_lever", "true", "");
  profile.AddCommand("other_loc", rcClickEnable, "door", "true", "");
  Enter("enabled_tests");
  Frames(1);
  EXPECT_EQ(Var("clickable"), "true");
}

}  // namespace
