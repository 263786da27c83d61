// The game panel on the screen tests' world with tests/fixtures/panel:
// construction and attachment, the slide rules, the sub-panel cross-fades
// and the effect objects.

#include <gtest/gtest.h>

#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cGamePanel.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "shell/cEditionFlags.h"

namespace {

using paneltest::CountingInventory;
using paneltest::PanelTest;

// One frame at 60 a second, used as the tolerance when the hold timer is checked.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Uses the default model of PanelTest. The two fixtures below pass their own model name to the
// constructor.
class GamePanelTest : public PanelTest {};

// A panel model without the hide parent and without a mouse area, for the paths that must cope
// when these are absent.
class BareGamePanelTest : public PanelTest {
 protected:
  BareGamePanelTest() : PanelTest("bare") {}
};

// Here the panel's model is not found, so the game has to run with no panel at all.
class NoGamePanelModelTest : public PanelTest {
 protected:
  NoGamePanelModelTest() : PanelTest("") {}
};

TEST_F(GamePanelTest, TheGameBuildsThePanelUnderTheLayerAndTheCursorUnderTheCamera) {
  // Set before Enter(), because the guide button follows the flags: it is hidden with 0 here and
  // visible with 1 in the next test.
  GetEditionFlags()->Set(0);
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetParent(), forms->GetFormsParent());
  EXPECT_EQ(panel->GetGameCursor()->GetParent(), GetSceneManager()->GetDefaultCamera());
  EXPECT_NE(panel->FindChild("Cheat"), nullptr);
  // The mascot hangs under inv_panel, not directly under the panel, so it belongs to that part of
  // the model.
  EXPECT_EQ(panel->GetMascot()->GetParent(), panel->FindChildRecursive("inv_panel"));
  EXPECT_EQ(game->GetCursorManager(), panel->GetGameCursor());
  EXPECT_FALSE(panel->FindChildRecursive("strategy_guide")->IsVisible());
  EXPECT_FALSE(bench.LogHas("CursorManager: cursors model not found!"));
  EXPECT_FALSE(bench.LogHas("hide_panel_parent not found"));
}

TEST_F(GamePanelTest, NothingIsAttachedBeforeTheNextSceneUpdateThenUnderTheTarget) {
  GetEditionFlags()->Set(1);
  // Stands in for the game's form. The panel must end up under "target", two levels down, and not
  // directly under the form passed to Create().
  cGameForm parentForm("parent", GetSceneManager()->GetRoot());
  cGameObject* rt = new cGameObject("rt", &parentForm);
  cGameObject* target = new cGameObject("target", rt);
  cGamePanel* panel = cGamePanel::Create(&parentForm);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(cGamePanel::Exists());
  // Create() only builds. The panel and its cursor have no parent yet, and the cheats window does
  // not exist until the scene update.
  EXPECT_EQ(panel->GetParent(), nullptr);
  EXPECT_EQ(panel->GetGameCursor()->GetParent(), nullptr);
  EXPECT_EQ(panel->FindChild("Cheat"), nullptr);
  bench.Step();
  EXPECT_EQ(panel->GetParent(), target);
  EXPECT_EQ(panel->GetGameCursor()->GetParent(), GetSceneManager()->GetDefaultCamera());
  EXPECT_NE(panel->FindChild("Cheat"), nullptr);
  EXPECT_TRUE(panel->FindChildRecursive("strategy_guide")->IsVisible());
  // Deleted by hand while parentForm is still alive, since the form is a local that goes at the
  // end of the test. The Step() after it shows that a scene update copes with the panel gone.
  delete panel;
  EXPECT_FALSE(cGamePanel::Exists());
  bench.Step();
}

TEST_F(GamePanelTest, APanelDeletedBeforeItsAttachmentLeavesNothingQueued) {
  cGamePanel* panel = cGamePanel::Create(GetSceneManager()->GetRoot());
  ASSERT_NE(panel, nullptr);
  // No frame has run, so the attachment is still waiting. If deleting the panel left it queued,
  // the next step would work on a destroyed object.
  delete panel;
  bench.Step();
  EXPECT_EQ(GetSceneManager()->GetDefaultCamera()->FindChild("cursor_manager"), nullptr);
}

TEST_F(GamePanelTest, ThePanelTypeVariableSelectsTheSubPanelAndAnythingElseIsTheInventory) {
  // The whole text has to be a valid type. "2x" gives 0 and not 2, so a leading digit is not
  // enough, and "9" is a number but outside the range of types.
  const struct {
    const char* text;
    int type;
  } cases[] = {{"2", 2}, {"3", 3}, {"x", 0}, {"", 0}, {"2x", 0}, {"9", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Var("global.panel_type") = c.text;
    // The type is read during creation, so neither a parent nor a frame is needed to check it.
    cGamePanel* panel = cGamePanel::Create(nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetPanelType(), c.type);
    EXPECT_TRUE(panel->GetSubPanel(c.type)->IsEnabled());
    // Removes this round's panel, so that the next one is created with no other panel in
    // existence.
    delete panel;
  }
}

TEST_F(BareGamePanelTest, WithoutItsHideParentThePanelLogsOnceAndStillWorks) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  // Counted after the panel has been entered: the missing object is reported once, not on every
  // frame or use.
  EXPECT_EQ(bench.LogCount("hide_panel_parent not found"), 1);
  panel->SetPanelTypeInstant(1);
  EXPECT_TRUE(panel->GetSubPanel(1)->IsEnabled());
  // No mouse area: a shown panel holds as long as it likes.
  panel->SetPanelTypeInstant(0);
  panel->SetPanelShown(true);
  EXPECT_TRUE(panel->IsPanelVisible());
  // Longer than the 2 seconds after which an unlocked panel with a mouse area slides out.
  bench.Run(3.0);
  EXPECT_TRUE(panel->IsPanelVisible());
}

TEST_F(NoGamePanelModelTest, WithoutTheModelThereIsNoPanelAndOneErrorLine) {
  Enter();
  // The game itself must be there, so that the null panel below comes from the missing model and
  // not from a failed start.
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetPanel(), nullptr);
  EXPECT_EQ(game->GetCursorManager(), nullptr);
  EXPECT_EQ(bench.LogCount("Game panel: model \"gamepanel_ss\" not found"), 1);
  EXPECT_FALSE(cGamePanel::Exists());
  // Half a second of frames shows that the game's update copes without a panel or a cursor
  // manager.
  bench.Run(0.5);
}

// ---- Sliding ---------------------------------------------------------------

TEST_F(GamePanelTest, ANewProfileLoadsLockedRestsOutUntilTheFirstRequestThenStaysIn) {
  // A record without the panel's variables (a fresh game writes "true").
  Var("gpanel.panel_visible").clear();
  // Well above the strip, which the tests reach at y 740, so the mouse cannot bring the panel in.
  bench.MoveMouse(512, 100);
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  cGameObject* lock = panel->FindChildRecursive("lock_closed");
  EXPECT_TRUE(panel->IsLocked());
  // The closed lock is shown by putting its clip at the end without playing it: progress is 1 and
  // the clip is not running.
  EXPECT_NEAR(GetAnimationProgress(lock, "lock_panel"), 1.0f, 1e-4f);
  EXPECT_FALSE(IsAnimationPlaying(lock, "lock_panel"));
  EXPECT_FALSE(panel->IsPanelVisible());

  panel->SetPanelShown(true);
  EXPECT_TRUE(panel->IsPanelVisible());
  EXPECT_EQ(Var("gpanel.panel_visible"), "true");
  bench.MoveMouse(512, 100);
  bench.Run(3.0);
  // Locked: leaving the strip only resets the hold timer.
  EXPECT_TRUE(panel->IsPanelVisible());
  // The timer counts down. Left alone for 3 seconds it would be far below zero, but the locked
  // panel keeps resetting it, so it may be at most two frames under, about -0.033.
  EXPECT_GT(panel->GetHoldTimer(), -2 * kFrameSeconds);
  EXPECT_FALSE(IsAnimationPlaying(panel, "show_panel"));
}

TEST_F(GamePanelTest, UnlockedThePanelSlidesInOverTheStripAndOutAfterTheHold) {
  // Both variables are written before Enter(), since the panel takes its lock and its position
  // from them when it loads.
  Var("gpanel.__inv_panel_locked") = "false";
  Var("gpanel.panel_visible") = "false";
  bench.MoveMouse(512, 100);
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsLocked());
  EXPECT_FALSE(panel->IsPanelVisible());
  bench.MoveMouse(512, 740);
  // Long enough for the panel to notice the mouse but short enough to catch the slide still
  // playing. The full second after it lets the clip end.
  bench.Run(0.1);
  EXPECT_TRUE(panel->IsPanelVisible());
  EXPECT_TRUE(IsAnimationPlaying(panel, "show_panel"));
  bench.Run(1.0);
  EXPECT_TRUE(panel->IsPanelVisible());
  bench.MoveMouse(512, 100);
  // The two runs enclose the 2 second hold: after 1.9 seconds away from the strip the panel is
  // still in, and after 2.1 it is out.
  bench.Run(1.9);
  EXPECT_TRUE(panel->IsPanelVisible());
  bench.Run(0.2);
  EXPECT_FALSE(panel->IsPanelVisible());
}

TEST_F(GamePanelTest, TheDollHouseDiaryAndOtherPanelTypesOverrideTheRequest) {
  Var("gpanel.__inv_panel_locked") = "false";
  Var("gpanel.panel_visible") = "false";
  cGamePanel* panel = Enter(GameMainForm::kDollHouse);
  ASSERT_NE(panel, nullptr);
  // In the home location a request to hide is overruled and the panel is shown.
  panel->SetPanelShown(false);
  EXPECT_TRUE(panel->IsPanelVisible());
  // The diary is stronger than the home location: even a request to show now leaves the panel out.
  profile->SetDiaryOpen(true);
  panel->SetPanelShown(true);
  EXPECT_FALSE(panel->IsPanelVisible());
  profile->SetDiaryOpen(false);
  // With the diary closed again, a type other than the inventory is enough to keep the panel out,
  // also in the home location.
  panel->SetPanelTypeInstant(1);
  panel->SetPanelShown(true);
  EXPECT_FALSE(panel->IsPanelVisible());
}

TEST_F(GamePanelTest, AReversalHalfWayContinuesFromTheClipsTime) {
  Var("gpanel.__inv_panel_locked") = "false";
  Var("gpanel.panel_visible") = "false";
  bench.MoveMouse(512, 100);
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelShown(true);
  bench.Run(0.25);
  // The clip runs in real seconds, so its time matches the 0.25 seconds just played.
  const float halfWay = panel->GetAnimation().GetTime("show_panel");
  EXPECT_NEAR(halfWay, 0.25f, 0.03f);
  panel->SetPanelShown(false);
  // Turning round must not jump to the end and play back from there. The time stays the same and
  // then falls: 0.25 less 0.1 is about 0.15.
  EXPECT_NEAR(panel->GetAnimation().GetTime("show_panel"), halfWay, 1e-4f);
  bench.Run(0.1);
  EXPECT_NEAR(panel->GetAnimation().GetTime("show_panel"), halfWay - 0.1f, 0.03f);
  // About 0.15 seconds of the clip are left, so 0.3 is enough for it to reach the start and stop.
  bench.Run(0.3);
  EXPECT_FALSE(IsAnimationPlaying(panel, "show_panel"));
}

TEST_F(GamePanelTest, OnlyOneAndTrueCountAsVisible) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  const struct {
    const char* text;
    bool visible;
  } cases[] = {{"1", true}, {"true", true}, {"True", false}, {"yes", false}, {"", false}, {"0", false}};
  for (const auto& c : cases) {
    // Written behind the panel's back. IsPanelVisible() has to read the variable at each call and
    // not a copy kept since loading. The comparison is exact, so "True" with a capital does not
    // count.
    Var("gpanel.panel_visible") = c.text;
    EXPECT_EQ(panel->IsPanelVisible(), c.visible) << c.text;
  }
}

TEST_F(GamePanelTest, TheLockAndTheMascotStateSurviveASaveAndLoad) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  Var("gpanel.__inv_panel_locked") = "false";
  Var("gpanel.__hint_state") = "nr:2";
  // Reads both variables back into the running panel. The lock was closed by default, so
  // IsLocked() turning false shows that the stored value was applied.
  panel->LoadState();
  EXPECT_FALSE(panel->IsLocked());
  panel->SaveState();
  EXPECT_EQ(Var("gpanel.__inv_panel_locked"), "false");
  EXPECT_EQ(Var("gpanel.__hint_state"), "nr:2");
}

// ---- Sub-panels -----------------------------------------------------------

TEST_F(GamePanelTest, AnInstantSwitchShowsAndEnablesOnlyTheChosenSubPanel) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelTypeInstant(2);
  for (int i = 0; i < cGamePanel::kPanelTypeCount; ++i) {
    SCOPED_TRACE(i);
    // Alpha and the enabled flag must agree at once, with no frame run. A hidden sub-panel left
    // enabled could still react to the mouse.
    EXPECT_FLOAT_EQ(Alpha(panel->GetSubPanel(i)), i == 2 ? 1.0f : 0.0f);
    EXPECT_EQ(panel->GetSubPanel(i)->IsEnabled(), i == 2);
  }
  // The switch is also stored as text in the variable from which a new panel reads its type.
  EXPECT_EQ(Var("global.panel_type"), "2");
  EXPECT_TRUE(panel->IsIspyPanelType());
}

// A list shown in the strip's place is the panel too (the strip may have slid
// away); the list hidden again is not.
TEST_F(GamePanelTest, TheShownListCountsAsThePanelUnderTheMouse) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelTypeInstant(2);
  // At y 740 the mouse is where the strip would be, and at 300 it is above it. Both points are
  // tried with the list shown.
  for (const auto& [y, over] : {std::pair{740, true}, std::pair{300, false}}) {
    bench.MoveMouse(512, y);
    bench.Run(0.1);
    EXPECT_EQ(panel->IsMouseOverInventory(), over) << y;
  }
  panel->SetPanelTypeInstant(0);
  bench.MoveMouse(512, 740);
  bench.Run(0.1);
  EXPECT_FALSE(panel->IsMouseOverInventory()) << "this strip has no click shape";
}

TEST_F(GamePanelTest, ACrossFadeWaitsForItsDelayThenBlendsAndCancelsTheSelectionOnce) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  CountingInventory inventory;
  panel->SetActiveInventory(&inventory);
  // The hold checked below applies to a panel that is shown, so it is brought in and its slide is
  // allowed to end first.
  panel->SetPanelShown(true);
  bench.Run(1.0);
  cGameObject* oldPanel = panel->GetSubPanel(0);
  cGameObject* newPanel = panel->GetSubPanel(2);
  // The fade lasts 0.8 seconds after a delay of 0.7. The selection is cancelled and the enabled
  // flags change places at once, before the blend has begun.
  panel->SetPanelType(2, 0.8f, 0.7f);
  EXPECT_EQ(inventory.cancels, 1);
  // Leaving the inventory while shown holds the panel.
  EXPECT_FLOAT_EQ(panel->GetHoldTimer(), 2.0f);
  EXPECT_FALSE(oldPanel->IsEnabled());
  EXPECT_TRUE(newPanel->IsEnabled());
  // At 0.35 the delay still runs, so nothing has blended. At 1.1 the fade is 0.4 of 0.8 seconds
  // in, which gives 0.5 for both. At 1.5, 0.7 plus 0.8, it is complete.
  const struct {
    float at, oldAlpha, newAlpha;
  } samples[] = {{0.35f, 1.0f, 0.0f}, {1.1f, 0.5f, 0.5f}, {1.5f, 0.0f, 1.0f}};
  float now = 0.0f;
  for (const auto& s : samples) {
    SCOPED_TRACE(s.at);
    // The sample times count from the start of the switch, so only the difference is run: 0.35,
    // then 0.75, then 0.4 seconds.
    bench.Run(s.at - now);
    now = s.at;
    EXPECT_NEAR(Alpha(oldPanel), s.oldAlpha, 0.04f);
    EXPECT_NEAR(Alpha(newPanel), s.newAlpha, 0.04f);
  }
  EXPECT_EQ(inventory.cancels, 1);
  EXPECT_EQ(Var("global.panel_type"), "2");
  // The inventory is local to this test and goes before the panel does, so the panel must not keep
  // a pointer to it.
  panel->SetActiveInventory(nullptr);
}

TEST_F(GamePanelTest, TheSameTypeDuringAFadeChangesNothingAndAfterItReEnables) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  CountingInventory inventory;
  panel->SetActiveInventory(&inventory);
  panel->SetPanelType(2, 0.8f, 0.0f);
  // Half of the 0.8 second fade, with no delay, so a restart by the repeated call would show as a
  // changed alpha.
  bench.Run(0.4);
  const float midway = Alpha(panel->GetSubPanel(2));
  panel->SetPanelType(2, 0.8f, 0.0f);
  EXPECT_FLOAT_EQ(Alpha(panel->GetSubPanel(2)), midway);
  EXPECT_EQ(inventory.cancels, 1);
  bench.Run(1.0);
  // Disabled from outside once the fade is over. The same call, which changed nothing during the
  // fade, now has to repair this at once and leave alpha at 1.
  panel->GetSubPanel(2)->SetEnabled(false);
  panel->SetPanelType(2, 0.8f, 0.0f);
  EXPECT_TRUE(panel->GetSubPanel(2)->IsEnabled());
  EXPECT_FLOAT_EQ(Alpha(panel->GetSubPanel(2)), 1.0f);
  panel->SetActiveInventory(nullptr);
}

TEST_F(GamePanelTest, ARightClickCancelsTheSelection) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  CountingInventory inventory;
  panel->SetActiveInventory(&inventory);
  bench.RightClick(300, 300);
  bench.Step();
  bench.Step();
  // More frames have run since the click, and the count is still 1, so one right click cancels
  // once.
  EXPECT_EQ(inventory.cancels, 1);
  panel->SetActiveInventory(nullptr);
}

TEST_F(GamePanelTest, TheScreensBaseReachesThePanelsOwnOperations) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  // Other screens know the panel through this base class, so calls made through it must reach the
  // same state as calls on the panel.
  cGamePanelBase* base = panel;
  // With no fade and no delay the new type is in force when the call returns.
  base->SetPanelType(1, 0.0f, 0.0f);
  EXPECT_EQ(panel->GetPanelType(), 1);
  base->SetMinigameTitle("mg/title");
  // The title is stored as a text id on the "minigame" child of sub-panel 1, not as finished text.
  EXPECT_EQ(GetStringProperty(panel->GetSubPanel(1)->FindChild("minigame"), "text_id"), "mg/title");
  EXPECT_EQ(base->GetHintButton(), panel->GetHintButton());
  EXPECT_NE(base->GetMascot(), nullptr);
  // Switching the button off through the base must be seen on the "hint" object in the panel's own
  // tree, so both are the same object.
  base->GetHintButton()->SetEnabled(false);
  EXPECT_FALSE(panel->FindChildRecursive("hint")->IsEnabled());
  base->PlayEndEffect();
  EXPECT_TRUE(base->IsEffectPlaying());
}

// ---- Effect objects --------------------------------------------------------

TEST_F(GamePanelTest, TheEndEffectIsOneObjectDeletedAfterItsClip) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->PlayEndEffect();
  // Asked for again while the first is still playing. There must still be a single object, or the
  // second would outlive the pointer the panel keeps.
  panel->PlayEndEffect();
  std::vector<cGameObject*> effects;
  panel->FindChildrenByName(effects, "endeffect");
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_TRUE(panel->IsEffectPlaying());
  bench.Run(0.5);
  // Progress is a fraction of the clip: half after 0.5 seconds, so the clip lasts about 1 second
  // and is over at 1.1 below.
  EXPECT_NEAR(panel->GetEffectProgress(), 0.5f, 0.03f);
  bench.Run(0.6);
  EXPECT_FALSE(panel->IsEffectPlaying());
  // The stored pointer has to be cleared along with the deletion, or later calls would use a dead
  // object.
  EXPECT_EQ(panel->GetEndEffectObject(), nullptr);
  EXPECT_EQ(panel->FindChild("endeffect"), nullptr);
}

TEST_F(GamePanelTest, PanelEffectsGoWhenNothingPlaysAndAMissingModelPlaysNothing) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->PlayPanelEffect("slowdown_effect");
  // A name without a model adds nothing to the count and must not disturb the effect already
  // playing.
  panel->PlayPanelEffect("no_such_effect");
  EXPECT_EQ(panel->GetPanelEffectCount(), 1u);
  bench.Run(0.3);
  EXPECT_EQ(panel->GetPanelEffectCount(), 1u);
  // The effect is still there after 0.3 seconds and gone after 0.7, removed by the panel's own
  // update without a call from the test.
  bench.Run(0.4);
  EXPECT_EQ(panel->GetPanelEffectCount(), 0u);
  EXPECT_EQ(panel->FindChild("endeffect"), nullptr);
}

}  // namespace
