// The box i-spy minigame in the game: under an open diary (the screen
// tests' world), and run by the script of tests/fixtures/minigames
// "mg_room", whose "seal" starts it with the "game" command, over the real
// game panel and objects manager.

#include <gtest/gtest.h>

#include "MinigameRoomTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cHintButton.h"
#include "location/cGameObjectsManager.h"
#include "location/cLocationForm.h"
#include "minigame/MinigameL1_1.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameStatistics.h"

namespace {

class BoxIspyDiaryTest : public screentest::ScreenTest {};

// The diary opens in the middle of a drag, so the button is still down when the minigame loses its
// input. The drag must end without a release, and the late release and further clicks must change
// nothing.
TEST_F(BoxIspyDiaryTest, AnOpenDiaryEndsTheDragAndTakesNoPressOrRelease) {
  ASSERT_NE(EnterGame("A"), nullptr);
  auto* box = dynamic_cast<MinigameL1_1Base*>(bench.StartMinigame("l1_1_minigame"));
  ASSERT_NE(box, nullptr);
  // Bounded at 60 frames, so a minigame that does not reach gfsWorking fails the checks below
  // instead of hanging the test.
  for (int i = 0; i < 60 && box->GetState() != gfsWorking; ++i) bench.Step();
  const testsupport::sScreenPoint lid = bench.ScreenPointOf(box->FindChildRecursive("lid"));
  bench.MoveMouse(lid);
  bench.Press();
  bench.Step();
  ASSERT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=lid front=lid");

  // Remembers how many sounds there are so far, so the loop at the end looks just at those started
  // after the diary opened.
  const size_t sounds = bench.Sounds().size();
  diary->Show();
  bench.Step();
  EXPECT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=- front=lid");
  bench.Release();
  bench.Run(0.1);
  bench.Click(lid);
  bench.Run(0.1);
  // The coin lies uncovered, so a click that got through would take it out of "wanted".
  bench.Click(bench.ScreenPointOf(box->FindChildRecursive("coin")));
  bench.Run(0.1);
  EXPECT_EQ(box->DescribeState(), "result= wanted=ring,coin drag=- front=lid");
  // rfind with position 0 yields 0 exactly when the name starts with "snd_", so sounds with other
  // names may play here.
  for (size_t i = sounds; i < bench.Sounds().size(); ++i)
    EXPECT_NE(bench.Sounds()[i].name.rfind("snd_", 0), 0u) << bench.Sounds()[i].name;
}

class BoxIspyRoomTest : public minigametest::MinigameRoomTest {
 protected:
  void SetUp() override {
    MinigameRoomTest::SetUp();
    won = Won();
  }

  static int Won() { return GetGameStatistics()->GetStatsRecord().m_counters[cMinigameBase::kWonCounter]; }
  // The seal clicked: the script's minigame, once it works.
  MinigameL1_1Base* OpenSeal() {
    bench.MoveMouse(bench.ScreenPointOf("seal"));
    bench.Run(0.2);
    bench.Click(bench.ScreenPointOf("seal"));
    // Two waits: first for the script to set g_activeMinigame, then for the minigame to reach
    // gfsWorking. Both are bounded.
    for (int i = 0; i < 120 && !g_activeMinigame; ++i) bench.Step();
    auto* box = dynamic_cast<MinigameL1_1Base*>(g_activeMinigame);
    for (int i = 0; box && i < 120 && box->GetState() != gfsWorking; ++i) bench.Step();
    EXPECT_TRUE(box && box->GetState() == gfsWorking);
    // The cast is null when no minigame started or one of another class did. Adding the log lines
    // as failures shows what the script did.
    if (!box)
      for (const std::string& line : bench.LogLines()) ADD_FAILURE() << line;
    return box;
  }
  // Stepped until the minigame has gone and the script has read its result.
  void RunOut(const cGameObjectHandle& handle) {
    // The handle turns null once the minigame is deleted, so it can be polled where the raw
    // pointer would dangle.
    for (int i = 0; i < 300 && handle.Get(); ++i) bench.Step();
    EXPECT_EQ(handle.Get(), nullptr);
    bench.Run(0.5);
  }
  void ExpectWonByScript() {
    EXPECT_EQ(GetCurrentGameProfile()->GetLocationRecord("mg_room").m_variables["seal_open"], "true");
    EXPECT_EQ(bench.LogCount("Minigame \"l1_1_minigame\" removed from GameObjectManager"), 1);
    EXPECT_EQ(GetCurrentGameProfile()->GetVariable("global.panel_type"), "0");
    EXPECT_EQ(FindGamePanel()->GetPanelType(), 0);
    EXPECT_EQ(Won(), won) << "the box counts no won minigame";
  }

  // The won counter as it stood after SetUp. ExpectWonByScript compares against it, so the
  // profile's starting value does not matter.
  int won = 0;
};

TEST_F(BoxIspyRoomTest, FindingBothItemsWinsTheSealsGame) {
  MinigameL1_1Base* box = OpenSeal();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(FindGamePanel()->GetPanelType(), 1);
  const cGameObjectHandle handle = box->GetHandle();
  const testsupport::sScreenPoint lid = bench.ScreenPointOf(box->FindChildRecursive("lid"));
  bench.MoveMouse(lid);
  bench.Press();
  bench.Step();
  // Pulls the lid off the ring, which could not be clicked otherwise.
  bench.MoveMouse(lid.x + 150, lid.y);
  bench.Step();
  bench.Release();
  bench.Run(0.1);
  bench.Click(bench.ScreenPointOf(box->FindChildRecursive("ring")));
  bench.Run(0.1);
  bench.Click(bench.ScreenPointOf(box->FindChildRecursive("coin")));
  bench.Run(0.1);
  // Both items are collected but the result is still empty: the win waits for the coin's
  // animation, which RunOut steps through.
  EXPECT_EQ(box->DescribeState(), "result= wanted= drag=- front=coin");
  RunOut(handle);
  ExpectWonByScript();
}

TEST_F(BoxIspyRoomTest, TheHintButtonsSkipWinsItTheSameWay) {
  MinigameL1_1Base* box = OpenSeal();
  ASSERT_NE(box, nullptr);
  const cGameObjectHandle handle = box->GetHandle();
  cGamePanel* panel = FindGamePanel();
  // Fills the hint charge without waiting for it. The click then skips the minigame, and the
  // result is "win" before another frame is stepped.
  panel->GetMascot()->CompleteHintCharge();
  panel->GetHintButton()->SimulateClick();
  EXPECT_EQ(box->GetResult(), "win");
  RunOut(handle);
  ExpectWonByScript();
}

}  // namespace
