// The doll mascot on the real panel (tests/fixtures/panel "full" with the
// hint models): its state text, the charge cycle at fixed frames, the pause
// under the menu, the idles and the artifact looks.

#include <gtest/gtest.h>

#include <string>

#include "devtools/CheatMode.h"
#include "foundation/MathUtils.h"
#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cHintButton.h"
#include "scene/AnimationUtils.h"

namespace {

using paneltest::PanelTest;
// Frame step in seconds. The tests count time in whole steps, so a tolerance of 0.15 allows three
// frames either way.
constexpr double kMascotDt = 0.05;

testsupport::sBenchOptions MascotOptions() {
  testsupport::sBenchOptions options = PanelTest::PanelOptions("full");
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/panel/hint");
  return options;
}

class MascotTest : public PanelTest {
 protected:
  MascotTest() : PanelTest(MascotOptions()) {}
  // The random sequence is seeded after the base set-up, so numbers drawn while the panel was
  // being built cannot shift what a test gets afterwards.
  void SetUp() override {
    PanelTest::SetUp();
    SeedRandom(7);
  }
  // Cheat mode is set through a free function, not held by the fixture. Resetting it here covers a
  // test that returns early on a failed ASSERT.
  void TearDown() override {
    SetCheatMode(false);
    PanelTest::TearDown();
  }
  // Gives null when the panel could not be entered, so each test asserts the pointer before using
  // it.
  GamePanelMascot* EnterMascot() {
    cGamePanel* panel = Enter();
    return panel ? panel->GetMascot() : nullptr;
  }
  // Reads the look from the doll's "source" property. The child is used unchecked, so the
  // fixture's hint area must contain "doll_parent".
  std::string DollLook(GamePanelMascot* mascot) {
    std::string look;
    mascot->GetHintArea()->FindChildRecursive("doll_parent")->GetProperty("source", look);
    return look;
  }
  // Fixed frames until the charge state is reached; false after the limit.
  bool RunUntilState(GamePanelMascot* mascot, int state, double limit, double* took = nullptr) {
    double time = 0;
    // The state is tested before each step, so a state already reached costs no frame and reports
    // 0 s. The limit keeps a charge that never arrives from hanging the test.
    while (mascot->GetChargeState() != state && time < limit) {
      bench.Step(kMascotDt);
      time += kMascotDt;
    }
    if (took) *took = time;
    // Asks for the state again instead of comparing the time, so a state reached on the very last
    // step still counts.
    return mascot->GetChargeState() == state;
  }
};

struct LoadCase {
  const char* text;
  int level;           // before loading
  int state;           // charge state after loading
  int expectedLevel;
};

TEST_F(MascotTest, StateTextsLoadAsTheirChargeAndLevel) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  // The level set before loading differs from the expected one in every row but the empty text,
  // which must leave 3 untouched. "nx" carries no level and ends at 0; 99999999999 does not fit in
  // 32 bits and ends at the top level, 4.
  const LoadCase cases[] = {
      {"nr:0", 3, GamePanelMascot::kChargeComplete, 0},
      {"ni:0", 3, GamePanelMascot::kChargeComplete, 0},
      {"ne:2", 0, GamePanelMascot::kStartCharge, 2},
      {"", 3, GamePanelMascot::kChargeComplete, 3},
      {"nx", 1, GamePanelMascot::kStartCharge, 0},
      {"nr:99999999999", 0, GamePanelMascot::kChargeComplete, 4},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.text);
    mascot->SetLevel(c.level, true);
    mascot->LoadState(c.text);
    EXPECT_TRUE(bench.LogHas(std::string("Mascot: Loading state from \"") + c.text + "\""));
    EXPECT_EQ(mascot->GetChargeState(), c.state);
    EXPECT_EQ(mascot->GetLevel(), c.expectedLevel);
    EXPECT_FALSE(mascot->IsDollAway());
  }
}

TEST_F(MascotTest, AChargeLoadedAwayResumesAQuarterThroughAndTheDollComesBackWithEmergence) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  cGameObject* area = mascot->GetHintArea();
  cGameObject* doll = area->FindChildRecursive("doll_parent");
  mascot->SetChargeDuration(4.0f);
  // The leading "a" loads the doll as away, unlike the "n" texts; "f" carries the progress, 0.25,
  // and 4 after the colon is the level, which gives the sword look. The duration is set first, so
  // 3 of the 4 seconds remain.
  mascot->LoadState("af0.250000:4");
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kCharging);
  EXPECT_NEAR(GetAnimationProgress(area, "hint_progress"), 0.25f, 0.01f);
  EXPECT_EQ(DollLook(mascot), "doll_sword");
  EXPECT_TRUE(mascot->IsDollAway());
  double took = 0;
  ASSERT_TRUE(RunUntilState(mascot, GamePanelMascot::kChargeComplete, 5.0, &took));
  EXPECT_NEAR(took, 3.0, 0.15);  // the last three quarters of 4 s
  EXPECT_FALSE(mascot->IsDollAway());
  EXPECT_TRUE(IsAnimationPlaying(doll, "emergence"));

  // A damaged progress is taken to the nearest end.
  mascot->LoadState("nf7.5:1");
  EXPECT_NEAR(GetAnimationProgress(area, "hint_progress"), 1.0f, 0.01f);
  mascot->LoadState("nf-3:1");
  EXPECT_NEAR(GetAnimationProgress(area, "hint_progress"), 0.0f, 0.01f);
}

TEST_F(MascotTest, LevelsAreClampedAndASlowChangeShowsTheLookNearTheArtifactsEnd) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  mascot->SetLevel(9, true);
  EXPECT_EQ(mascot->GetLevel(), 4);
  mascot->SetLevel(-1, true);
  EXPECT_EQ(mascot->GetLevel(), 0);

  // With false the change is played out: from level 0 to 3 an artifact object exists for as long
  // as its animation runs, and the panel reports the same animation as the mascot.
  mascot->SetLevel(3, false);
  ASSERT_NE(mascot->GetArtifactObject(), nullptr);
  EXPECT_EQ(mascot->GetArtifactObject()->GetName(), "doll artifact animation artifacts_shield_anim");
  EXPECT_TRUE(mascot->IsArtifactAnimationPlaying());
  EXPECT_TRUE(FindGamePanel()->IsArtifactAnimationPlaying());
  // These 24 steps outlast the artifact animation. The object is gone afterwards, so it is asked
  // for anew and not kept in a pointer.
  bench.Run(1.2, kMascotDt);
  EXPECT_FALSE(mascot->IsArtifactAnimationPlaying());
  EXPECT_EQ(mascot->GetArtifactObject(), nullptr);
  EXPECT_EQ(DollLook(mascot), "doll_shield");

  // Level 1 has no artifact: the exchange plays and the look is on at once.
  mascot->SetLevel(1, false);
  EXPECT_EQ(mascot->GetArtifactObject(), nullptr);
  EXPECT_EQ(DollLook(mascot), "doll_nude");
  EXPECT_TRUE(IsAnimationPlaying(mascot->GetHintArea()->FindChildRecursive("doll_parent"), "doll_exchange"));
}

TEST_F(MascotTest, TheChargeRunsThroughItsStatesIdlesWhenReadyAndRestartsAfterAHint) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  mascot->SetChargeDuration(6.0f);
  // Restarting only enters kStartCharge; the next frame moves on to kCharging. That frame is
  // stepped separately, so the time measured below covers the 6 s charge alone.
  mascot->RestartHintCharge();
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kStartCharge);
  EXPECT_FALSE(mascot->CanUseHint());
  bench.Step(kMascotDt);
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kCharging);
  double took = 0;
  ASSERT_TRUE(RunUntilState(mascot, GamePanelMascot::kChargeComplete, 8.0, &took));
  EXPECT_NEAR(took, 6.0, 0.15);
  EXPECT_TRUE(mascot->CanUseHint());
  ASSERT_TRUE(RunUntilState(mascot, GamePanelMascot::kReady, 1.0));  // "hint_show_text" ends

  // The first idle at once; the next one 5 to 13 s after it ended.
  bench.Step(kMascotDt);
  ASSERT_FALSE(mascot->GetCurrentIdle().empty());
  double idleGap = 0;
  while (!mascot->GetCurrentIdle().empty()) bench.Step(kMascotDt);
  // The wait stops at 20 s, beyond the longest allowed gap of 13 s, so an idle that never comes
  // fails the upper bound instead of looping forever.
  while (mascot->GetCurrentIdle().empty() && idleGap < 20.0) {
    bench.Step(kMascotDt);
    idleGap += kMascotDt;
  }
  // The slack of 0.1 s is two frames, as the gap is only counted in whole steps.
  EXPECT_GE(idleGap, 5.0 - 0.1);
  EXPECT_LE(idleGap, 13.0 + 0.1);

  // The loop above ended because a second idle had begun, so the empty name below shows that using
  // the hint cuts a playing idle short.
  mascot->UseHint(false);
  EXPECT_TRUE(mascot->GetCurrentIdle().empty());
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kSpent);
  EXPECT_TRUE(IsAnimationPlaying(mascot->GetHintArea()->FindChildRecursive("doll_parent"), "just_hint"));
  ASSERT_TRUE(RunUntilState(mascot, GamePanelMascot::kStartCharge, 1.0));
}

TEST_F(MascotTest, TheOpenMenuPausesTheChargeWithoutCostAndAHiddenAreaAllowsAHint) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  cGamePanel* panel = FindGamePanel();
  cGameObject* area = mascot->GetHintArea();
  mascot->SetChargeDuration(2.0f);
  mascot->RestartHintCharge();
  bench.Run(1.0, kMascotDt);
  // About half of the 2 s charge. The value is measured, not assumed to be 0.5, because the start
  // state takes a frame of its own.
  const float half = GetAnimationProgress(area, "hint_progress");
  panel->OnMenuClick();
  ASSERT_TRUE(panel->IsMenuOpen());
  // Three seconds would more than finish the charge if it ran on under the menu. The tolerance of
  // 0.05 equals two frames of progress, 0.025 each.
  bench.Run(3.0, kMascotDt);
  EXPECT_TRUE(mascot->IsPaused());
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kCharging);
  EXPECT_NEAR(GetAnimationProgress(area, "hint_progress"), half, 0.05f);

  // The charge is still unfinished here, so only hiding the area can make the hint available.
  area->SetVisible(false);
  bench.Step(kMascotDt);
  EXPECT_TRUE(mascot->CanUseHint());
  area->SetVisible(true);
}

TEST_F(MascotTest, HInCheatModeCompletesTheChargeAndASaveHalfChargedAwayIsLogged) {
  GamePanelMascot* mascot = EnterMascot();
  ASSERT_NE(mascot, nullptr);
  mascot->SetChargeDuration(4.0f);
  mascot->RestartHintCharge();
  // One frame takes the charge from kStartCharge to kCharging, the state that the tap without
  // cheat mode must leave unchanged.
  bench.Step(kMascotDt);
  bench.Tap(cHintButton::kKeyCompleteCharge);
  EXPECT_EQ(mascot->GetChargeState(), GamePanelMascot::kCharging);  // not without cheat mode

  SetCheatMode(true);
  bench.Tap(cHintButton::kKeyCompleteCharge);
  // Compared with "at least", since the state may already have moved on past kChargeComplete.
  EXPECT_GE(mascot->GetChargeState(), GamePanelMascot::kChargeComplete);

  mascot->SetLevel(3, true);
  mascot->LoadState("af0.500000:3");
  // Saved with no frame after loading, so the text must come back digit for digit. A single step
  // of 0.05 s in a 4 s charge would already add 0.0125.
  EXPECT_EQ(mascot->SaveState(), "af0.500000:3");
  EXPECT_TRUE(bench.LogHas("Mascot: Saving state: \"af0.500000:3\""));
}

}  // namespace
