// The hint button on the real panel over a real location
// (tests/fixtures/panel/hintroom "hint_room", whose script states hold an
// action on "box", a box needing the "key" the "drawer" gives, a way out and
// nothing), with the hint models of tests/fixtures/panel/hint and recording
// doubles for the dialogs, the diary, the tutorial and the test driver.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "devtools/CheatMode.h"
#include "foundation/MathUtils.h"
#include "game/hints/HintCommands.h"
#include "game/shell/ScreenTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "location/cGameLogic.h"
#include "hardcode/cHardcodeLogic.h"
#include "location/cLocationForm.h"
#include "minigame/cMinigameBase.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameStatistics.h"
#include "shell/cStatsRecord.h"

namespace {

// A puzzle that shows its own hint when told to.
struct HintingPuzzle : cHardcodeLogic {
  using cHardcodeLogic::cHardcodeLogic;
  const char* GetTypeName() const override { return "hinting_puzzle"; }
  // The count goes up whatever the answer is, so asks tells whether the button consulted the
  // puzzle at all, even after hint has been set to false.
  bool TryHint() override {
    ++asks;
    return hint;
  }
  int asks = 0;
  bool hint = true;
};

using screentest::FakeDialogManager;
using screentest::FakeHelpManager;
using screentest::RecordingConnector;
// Frame step in seconds for nearly all the timing below: Run(0.6) covers 12 frames and a loop of
// 60 steps covers at most 3 seconds.
constexpr double kHintDt = 0.05;

testsupport::sBenchOptions HintButtonOptions() {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions(
      {"panel/shared", "panel/full", "panel/hint", "panel/hintroom", "minigames"});
  // Assigned after the player options are built, so the bench folder wins over any folder they
  // bring.
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  return options;
}

// Enters the real room with fake dialogs and help behind the real panel. Tests drive the button
// through its mascot, whose charge decides when it is ready, and read results from the location's
// effect list, the fakes and the statistics.
class HintButtonTest : public ::testing::Test {
 protected:
  // Order matters: the creators and the connector have to be in place before EnterLocation, since
  // the first test expects the panel's "hint " line to be recorded by the time SetUp ends. A
  // failed ASSERT here makes gtest skip the test body, so the tests may use the pointers
  // unchecked.
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    hinttest::RegisterHintCommands();
    // A fixed seed makes any random choice repeat from run to run.
    SeedRandom(3);
    InstallGamePanelCreator();
    // Read after InstallGamePanelCreator, changed and written back whole, so the entries not
    // replaced below keep what was set before.
    sGameScreenCreators creators = GetGameScreenCreators();
    creators.dialogs = screentest::PostedMember(dialogs, "dialogs");
    creators.help = screentest::PostedMember(help, "help_manager");
    creators.objects = [] { return new screentest::FakeObjectsManager(); };
    SetGameScreenCreators(creators);
    SetAutoPlayerConnector(&connector);
    location = bench.EnterLocation("hint_room");
    ASSERT_NE(location, nullptr);
    bench.Step(kHintDt);
    panel = FindGamePanel();
    ASSERT_NE(panel, nullptr);
    hint = panel->GetHintButton();
    mascot = panel->GetMascot();
    ASSERT_NE(mascot, nullptr);
  }
  // Undoes the process-wide settings, which would otherwise leak into the next test. gtest runs
  // this after a failed ASSERT too, so a test that stops halfway with cheat mode on still leaves
  // it off.
  void TearDown() override {
    // The connector is a member declared after bench and so is destroyed before it; the global
    // pointer has to be cleared first, or the bench would shut down with it dangling.
    SetAutoPlayerConnector(nullptr);
    SetCheatMode(false);
    SetGameScreenCreators(sGameScreenCreators());
  }
  void State(const std::string& name) { location->GetLogic().SetScriptState(name); }
  // SetUp does not reset this counter, so tests read it before the click and compare the
  // difference, not an absolute number.
  int HintsCounted() { return GetGameStatistics()->GetStatsRecord().m_counters[cStatsRecord::kHintCounter]; }
  cGameProfile* Profile() { return GetCurrentGameProfile(); }
  // The newest hint effect of the location, or null.
  cGameObject* LastEffect() {
    const auto& effects = location->GetActiveAreaEffects().GetEffects();
    return effects.empty() ? nullptr : effects.back().object.Get();
  }
  // A ready charge, then a click on the button.
  void ClickReady() {
    // Filling the charge by hand lets a test click several times in a row without waiting out the
    // recharge that the previous hint started.
    mascot->CompleteHintCharge();
    hint->SimulateClick();
  }
  // The name has to be one the room holds, because the found object is dereferenced straight away.
  cVector3 WorldOf(const std::string& name) {
    return location->FindObject(name)->GetTransform().m_world.GetTranslation();
  }

  testsupport::cGameBench bench{HintButtonOptions()};
  RecordingConnector connector;
  FakeDialogManager* dialogs = nullptr;
  FakeHelpManager* help = nullptr;
  cLocationForm* location = nullptr;
  cGamePanel* panel = nullptr;
  cHintButton* hint = nullptr;
  GamePanelMascot* mascot = nullptr;
};

// Follows one action hint through all its results, then repeats the click under expert and cheat
// mode to compare the recharge times.
TEST_F(HintButtonTest, AnActionShowsItsEffectOverTheObjectSpendsTheChargeAndRechargesByMode) {
  // The attached panel reported its button once.
  EXPECT_EQ(std::count_if(connector.sent.begin(), connector.sent.end(),
                          [](const std::string& line) { return line.rfind("hint ", 0) == 0; }),
            1);
  // Starts from a value other than zero, so the zero expected after the click proves a reset.
  Profile()->GetCursorState().hintCounter = 20;
  const int counted = HintsCounted();
  // Drops the lines recorded during SetUp, leaving the click's own line as the single entry
  // checked below.
  connector.sent.clear();
  ClickReady();
  cGameObject* effect = LastEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetName(), "gamehint_effect_all");
  EXPECT_EQ(effect->GetParent(), location);
  const cVector3 box = WorldOf("box");
  // Read before any step: the effect is already placed when the click returns. Its depth is 0.1
  // less than the box's, which puts it just in front.
  const cVector3 at = effect->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(at.x, box.x);
  EXPECT_FLOAT_EQ(at.y, box.y);
  EXPECT_NEAR(at.z, box.z - 0.1f, 1e-4f);
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kSpent);
  EXPECT_EQ(mascot->GetChargeDuration(), cHintButton::kRecharge);
  EXPECT_EQ(Profile()->GetCursorState().hintCounter, 0u);
  EXPECT_EQ(HintsCounted(), counted + 1);
  ASSERT_EQ(connector.sent.size(), 1u);
  EXPECT_EQ(connector.sent[0].rfind("click ", 0), 0u);
  // Visibility and the "hint" clip are checked after one frame, unlike the position.
  bench.Step(kHintDt);
  EXPECT_TRUE(effect->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(effect, "hint"));
  EXPECT_FALSE(hint->GetButtonObject()->IsEnabled());  // recharging

  Profile()->SetExpertMode(true);
  ClickReady();
  EXPECT_EQ(mascot->GetChargeDuration(), cHintButton::kExpertRecharge);
  // Expert mode stays on here, so the duration read next also shows that cheat mode takes
  // precedence over it.
  SetCheatMode(true);
  ClickReady();
  EXPECT_EQ(mascot->GetChargeDuration(), cHintButton::kCheatRecharge);
  bench.Run(1.5, kHintDt);
  EXPECT_TRUE(location->GetActiveAreaEffects().GetEffects().empty());  // gone after "hint"
}

TEST_F(HintButtonTest, ADifferentTypeRechargesQuicklyAndTheLensWordPicksTheModel) {
  // The way out is an hlSwitchLocation hint and gets kShortRecharge, where the action hint of the
  // first test gets kRecharge.
  State("leave");
  bench.Step(kHintDt);
  ClickReady();
  ASSERT_NE(LastEffect(), nullptr);
  EXPECT_EQ(hint->GetAction().type, hlSwitchLocation);
  EXPECT_EQ(hint->GetAction().object, "exit");
  EXPECT_EQ(mascot->GetChargeDuration(), cHintButton::kShortRecharge);

  struct SuffixCase {
    int type;
    const char* cursor;
    const char* model;
  };
  // The word "lens" counts with hlAction. With hlSwitchLocation the same word falls back to the
  // "all" model, just as an empty word does.
  const SuffixCase cases[] = {{hlSwitchLocation, "lens", "gamehint_effect_all"},
                              {hlAction, "lens", "gamehint_effect_lens"},
                              {hlSwitchLocation, "", "gamehint_effect_all"}};
  for (const SuffixCase& c : cases) {
    cHintAction action;
    action.type = c.type;
    action.object = "box";
    action.cursor = c.cursor;
    // Called directly, so neither the charge nor the search has a part in which model is chosen.
    hint->ShowHintForAction(action);
    ASSERT_NE(LastEffect(), nullptr);
    EXPECT_EQ(LastEffect()->GetName(), c.model) << c.type << " " << c.cursor;
  }
}

// With nothing to do in the room the click still counts as a hint and still makes an effect, but
// the charge stays complete, so the player can click again at once.
TEST_F(HintButtonTest, NothingFoundSaysTheFallbackPointsAtTheWayOutAndKeepsTheCharge) {
  State("nothing");
  bench.Step(kHintDt);
  const int counted = HintsCounted();
  ClickReady();
  // The phrase is added under its speaker's path and shown under the shorter name without the
  // speaker.
  EXPECT_EQ(dialogs->added, std::vector<std::string>{"hint/heroine/exitkp"});
  EXPECT_EQ(dialogs->shown, std::vector<std::string>{"hint/exitkp"});
  EXPECT_EQ(HintsCounted(), counted + 1);
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kChargeComplete);
  cGameObject* effect = LastEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetName(), "gamehint_effect_down");  // the exit's own cursor word

  // Bonus chapter: its phrase only where the texts have it.
  Profile()->GetVariable("global.ce_mode") = "true";
  ClickReady();
  EXPECT_EQ(dialogs->added.back(), "hint/heroine/exitkp");
  // The bonus chapter variable was already set for the click before, which still gave the plain
  // phrase. Once the fake knows "exitkpce", the same click picks it.
  dialogs->knownPhrases.insert("exitkpce");
  ClickReady();
  EXPECT_EQ(dialogs->added.back(), "hint/heroine/exitkpce");
}

// Both early exits leave the hint count as it was, and the tutorial case also keeps the charge.
TEST_F(HintButtonTest, AnOpenDiaryOrATutorialEndsTheClickEarly) {
  const int counted = HintsCounted();
  Profile()->SetDiaryOpen(true);
  ClickReady();
  // Closed again right after the click, so that the second half depends on the tutorial alone.
  Profile()->SetDiaryOpen(false);
  EXPECT_EQ(HintsCounted(), counted);
  EXPECT_EQ(LastEffect(), nullptr);

  help->active = true;
  // In this state a click would normally add the fallback phrase, so the empty list below shows
  // that the tutorial stopped the click before that point.
  State("nothing");
  ClickReady();
  EXPECT_EQ(HintsCounted(), counted);
  EXPECT_TRUE(dialogs->added.empty());
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kChargeComplete);
}

// Checks the order of precedence: a running minigame comes before the puzzle, and the puzzle
// before the search of the room.
TEST_F(HintButtonTest, APuzzleOrAMinigameAnswersBeforeTheSearch) {
  auto* puzzle = new HintingPuzzle("puzzle", location->GetSceneRoot());
  SetClickEnableRecursive(puzzle, true);
  bench.Step(kHintDt);
  const int counted = HintsCounted();
  Profile()->GetCursorState().hintCounter = 20;
  // An arbitrary duration set beforehand, so that kRecharge found after the click must have come
  // from the click.
  mascot->SetChargeDuration(1.0f);
  ClickReady();
  EXPECT_EQ(puzzle->asks, 1);
  EXPECT_EQ(LastEffect(), nullptr);  // no search
  // A hint the puzzle gives itself is not added to the statistics, though it spends the charge and
  // resets the cursor's hint counter.
  EXPECT_EQ(HintsCounted(), counted);
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kSpent);
  EXPECT_FALSE(mascot->IsDollAway());  // a puzzle hint keeps the doll
  EXPECT_EQ(mascot->GetChargeDuration(), cHintButton::kRecharge);
  EXPECT_EQ(Profile()->GetCursorState().hintCounter, 0u);
  puzzle->hint = false;

  // A running minigame is skipped; the button reads "skip_movie" meanwhile.
  cMinigameBase* minigame = bench.StartClickToWinMinigame("frame_test");
  ASSERT_NE(minigame, nullptr);
  // Waits for the minigame to reach its working state, for at most 60 steps or 3 seconds, so a
  // minigame that never starts fails the next check and does not hang the run.
  for (int i = 0; i < 60 && minigame->GetState() != gfsWorking; ++i) bench.Step(kHintDt);
  ASSERT_EQ(g_activeMinigame, minigame);
  EXPECT_EQ(hint->GetLabel(), "skip_movie");
  ClickReady();
  EXPECT_EQ(minigame->GetResult(), cMinigameBase::kWin);
  // Still the one call from before: with a minigame running the puzzle is not even asked.
  EXPECT_EQ(puzzle->asks, 1);
  EXPECT_EQ(HintsCounted(), counted);
}

TEST_F(HintButtonTest, AtArtifactLevelOneEffectsComeLateWhileAnEffectAtAPointShowsAtOnce) {
  mascot->SetLevel(1, true);
  ClickReady();
  cGameObject* effect = LastEffect();
  ASSERT_NE(effect, nullptr);
  // The effect object exists from the click on but stays hidden. The two runs bracket the delay:
  // still hidden at 0.6 seconds, shown by 0.9.
  bench.Run(0.6, kHintDt);
  EXPECT_FALSE(effect->IsVisible());
  bench.Run(0.3, kHintDt);
  EXPECT_TRUE(effect->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(effect, "hint"));

  // Placed at a point, the effect is visible without a step even at level one, and it gets the
  // same 0.1 depth shift, from -30 to -30.1.
  hint->ShowEffectAt(cVector3(10, 20, -30), cHintButton::kEffectAll, "");
  EXPECT_TRUE(LastEffect()->IsVisible());
  EXPECT_NEAR(LastEffect()->GetTransform().m_world.GetTranslation().z, -30.1f, 1e-4f);
}

// The arrow has to wait for the strip: the button locks scrolling and keeps kItemArrow pending
// until the item is in view, then shows the arrow and the effect on the box together.
TEST_F(HintButtonTest, AHeldItemIsScrolledIntoViewThenGetsTheArrowAndTheObjectItsEffect) {
  panel->AddInventoryItem("key", cMatrix4(), false);
  Profile()->AddInventoryItem("key", 1);
  State("keyed");
  bench.Step(kHintDt);
  ClickReady();
  EXPECT_EQ(hint->GetAction().item, "key");
  EXPECT_EQ(hint->GetPendingKind(), cHintButton::kItemArrow);
  EXPECT_TRUE(panel->GetActiveInventory()->IsScrollLocked());
  // A pending kind of 0 means nothing is waiting. The loop gives the scroll up to 40 steps, 2
  // seconds.
  for (int i = 0; i < 40 && hint->GetPendingKind() != 0; ++i) bench.Step(kHintDt);
  ASSERT_EQ(hint->GetPendingKind(), 0);
  cGameObject* arrow = hint->GetArrow();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(arrow, "arrow"));
  EXPECT_TRUE(panel->GetActiveInventory()->IsScrollLocked());  // while "arrow" plays
  ASSERT_NE(LastEffect(), nullptr);
  EXPECT_FLOAT_EQ(LastEffect()->GetTransform().m_world.GetTranslation().x, WorldOf("box").x);
  // The arrow takes its height from the panel's fixed "static_center" and not from the item.
  EXPECT_FLOAT_EQ(arrow->GetTransform().m_world.GetTranslation().y,
                  panel->FindChild("static_center")->GetTransform().m_world.GetTranslation().y);
  // Long enough for the "arrow" clip to end, which releases the scroll lock.
  bench.Run(1.2, kHintDt);
  EXPECT_FALSE(panel->GetActiveInventory()->IsScrollLocked());

  hint->Reset();
  EXPECT_FALSE(arrow->IsVisible());
}

// Without the key the hint comes in two parts: an effect on the drawer after one step, with a
// second one scheduled for the box that appears within the next 0.6 seconds.
TEST_F(HintButtonTest, AMissingItemShowsWhereItComesFromThenWhereItIsNeeded) {
  State("keyed");
  bench.Step(kHintDt);
  ClickReady();
  EXPECT_EQ(hint->GetPendingKind(), cHintButton::kItemSource);
  bench.Step(kHintDt);
  ASSERT_NE(LastEffect(), nullptr);
  EXPECT_FLOAT_EQ(LastEffect()->GetTransform().m_world.GetTranslation().x, WorldOf("drawer").x);
  EXPECT_EQ(hint->GetScheduledCount(), 1u);
  bench.Run(0.6, kHintDt);
  EXPECT_EQ(hint->GetScheduledCount(), 0u);
  EXPECT_FLOAT_EQ(LastEffect()->GetTransform().m_world.GetTranslation().x, WorldOf("box").x);
}

TEST_F(HintButtonTest, APointerWaitsItsTurnAndHoldsBackScheduledEffects) {
  // This kind must leave nothing pending, otherwise the button would wait for a pointer that is
  // not coming.
  hint->ShowHintAt(cHintButton::kNoPointerKind, cVector3(1, 2, 3), "");
  EXPECT_FALSE(hint->IsPointerPending());

  mascot->SetLevel(2, true);
  // Three entries due after 0.1 seconds, two at bare positions and one on a named object. They
  // outlive the 0.5 second run below because the pending pointer stops their countdown.
  hint->AddMoveTarget(cVector3(5, 5, -5), 0.1f);
  hint->AddHintEffect("box", cHintButton::kEffectPrefix, 0.1f, "all");
  hint->ScheduleHintEffectAt(cVector3(6, 6, -6), 0.1f);
  hint->ShowHintAt(cHintButton::kPositionHint, cVector3(40, 30, 0), "");
  EXPECT_TRUE(hint->IsPointerPending());
  bench.Run(0.5, kHintDt);
  EXPECT_EQ(hint->GetScheduledCount(), 3u);  // nothing counts down meanwhile
  // Drops the two entries that hold bare positions and keeps the one that names its object.
  hint->RemovePositionMoveTargets();
  EXPECT_EQ(hint->GetScheduledCount(), 1u);  // the one on "box"
  cGameObject* pointer = hint->GetPointer();
  ASSERT_NE(pointer, nullptr);
  EXPECT_FALSE(pointer->IsVisible() && IsAnimationPlaying(pointer, "hint"));
  // Brings the wait at this level to 0.9 seconds in all, by which time the pointer is out and
  // playing.
  bench.Run(0.4, kHintDt);
  EXPECT_FALSE(hint->IsPointerPending());
  EXPECT_TRUE(IsAnimationPlaying(pointer, "hint"));
  const cVector3 at = pointer->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(at.x, 40.0f);
  // The depth passed in was 0; the pointer ignores it and uses its own.
  EXPECT_FLOAT_EQ(at.z, cHintButton::kPointerDepth);
  hint->Reset();
  EXPECT_FALSE(pointer->IsVisible());

  // A held item's name: only the scroll, no pointer.
  panel->AddInventoryItem("key", cMatrix4(), false);
  bench.Step(kHintDt);
  hint->ShowHintAt(cHintButton::kPositionHint, cVector3(40, 30, 0), "key");
  EXPECT_FALSE(hint->IsPointerPending());
  EXPECT_NE(hint->GetPointedItem(), nullptr);
}

// Needs no bench, as the depth is worked out from two numbers. Smaller z is nearer the viewer. An
// object at -38.95 would get -39.05, past the limit of -39, so the result stops at -39; an object
// at -50 is already past it and gets the plain shift to -50.1.
TEST(HintEffectDepth, EffectsLieJustInFrontOfTheirObjectButNotInFrontOfTheLimitUnlessTheObjectIs) {
  struct DepthCase {
    float z0, limit, expected;
  };
  const DepthCase cases[] = {
      {-30.0f, -39.0f, -30.1f},     // behind the limit
      {-50.0f, -39.0f, -50.1f},     // in front of it
      {-38.95f, -39.0f, -39.0f},    // less than 0.1 behind: at the limit
      {-39.0f, -39.0f, -39.0f},     // on it
      {-189.95f, -190.0f, -190.0f}, {-300.0f, -190.0f, -300.1f},
      {-599.92f, -600.0f, -600.0f}, {-100.0f, -600.0f, -100.1f},
  };
  for (const DepthCase& c : cases)
    EXPECT_NEAR(cHintButton::ClampEffectDepth(c.z0, c.limit), c.expected, 1e-4f) << c.z0 << " " << c.limit;
}

}  // namespace
