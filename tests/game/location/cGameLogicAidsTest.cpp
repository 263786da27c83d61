// The location logic's per-frame aids on the bench with an injected mouse
// (tests/fixtures/panel/hintroom "aids_room": one click of each kind in a
// row), with the panel and dialogs doubles of the screen tests recording the
// cursor name, and the star model of tests/fixtures/panel/hint.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MathUtils.h"
#include "game/hints/HintCommands.h"
#include "game/shell/ScreenTestSupport.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scene/AnimationUtils.h"
#include "shell/cGameProfile.h"

namespace {

using screentest::FakeDialogManager;
using screentest::FakeGamePanel;
constexpr double kAidsDt = 0.05;

testsupport::sBenchOptions AidsOptions() {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions({"panel/hint", "panel/hintroom"});
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  return options;
}

class LocationAidsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    hinttest::RegisterHintCommands();
    SeedRandom(5);
    sGameScreenCreators creators;
    creators.panel = screentest::PostedMember(panel, "game_panel");
    creators.dialogs = screentest::PostedMember(dialogs, "dialogs");
    SetGameScreenCreators(creators);
    room = bench.EnterLocation("aids_room");
    ASSERT_NE(room, nullptr);
    bench.Run(0.6, kAidsDt);  // the cursor waits half a second after a show
  }
  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }
  // The centre of a label at scene (x, y).
  void HoverLabel(int x, int y) { bench.MoveMouse(512 + x + 50, 384 - y - 25); }
  std::string CursorOver(int x) {
    panel->cursor.cursorName.clear();
    HoverLabel(x, 100);
    bench.Step(kAidsDt);
    bench.Step(kAidsDt);
    return panel->cursor.cursorName;
  }
  size_t Stars() {
    const cActiveAreaEffects& effects = room->GetActiveAreaEffects();
    return effects.GetWaitingStarCount() + effects.GetPlayingStarCount();
  }

  testsupport::cGameBench bench{AidsOptions()};
  FakeGamePanel* panel = nullptr;
  FakeDialogManager* dialogs = nullptr;
  cLocationForm* room = nullptr;
};

TEST_F(LocationAidsTest, TheCursorTakesTheShapeOfWhatTheHoveredObjectDoes) {
  EXPECT_EQ(CursorOver(-400), "lens");
  EXPECT_TRUE(room->GetLogic().IsLensCursor());
  EXPECT_EQ(CursorOver(-250), "finger");
  EXPECT_FALSE(room->GetLogic().IsLensCursor());
  EXPECT_EQ(CursorOver(-100), "hand");
  EXPECT_EQ(CursorOver(50), "down");
  EXPECT_EQ(CursorOver(200), "talk");
  panel->selectedName = "key";
  EXPECT_EQ(CursorOver(-250), "hand");
  panel->selectedName.clear();
  panel->menuOpen = true;
  EXPECT_EQ(CursorOver(-400), "");  // no hover while the menu is open
}

TEST_F(LocationAidsTest, StarsSparkleOverUsableObjectsButNotInExpertModeOrUnderAnOpenCloseUp) {
  bench.Step(kAidsDt);
  EXPECT_EQ(Stars(), 4u);  // lensbox, usable, pick, hinted: not the exit nor the disabled one
  for (const char* name : {"lensbox", "usable", "pick", "hinted"})
    EXPECT_GE(room->GetActiveAreaEffects().GetStarStartTime(room->FindObject(name)), 0.0f) << name;

  room->GetActiveAreaEffects().ClearStars();
  GetCurrentGameProfile()->SetExpertMode(true);
  bench.Run(0.5, kAidsDt);
  EXPECT_EQ(Stars(), 0u);
  GetCurrentGameProfile()->SetExpertMode(false);

  cLocationForm* closeUp = room->GetSublocations().GetOrCreate("aids_closeup");
  ASSERT_NE(closeUp, nullptr);
  bench.Step(kAidsDt);
  room->GetSublocations().Open(closeUp);
  bench.Run(1.0, kAidsDt);
  EXPECT_EQ(Stars(), 0u);
}

TEST_F(LocationAidsTest, AOneEntryIdleListAlwaysPlaysItAtNearlyItsInterval) {
  cGameObject* idler = room->FindObject("idler");
  ASSERT_NE(idler, nullptr);
  room->GetLogic().AddRandomAnimation("wiggle", 1.0f);
  room->GetLogic().SetIdleInterval(1.0f);
  std::vector<double> starts;
  bool was = false;
  for (double t = 0; t < 8.0; t += kAidsDt) {
    bench.Step(kAidsDt);
    const bool playing = IsAnimationPlaying(idler, "wiggle");
    if (playing && !was) starts.push_back(t);
    was = playing;
  }
  ASSERT_GE(starts.size(), 5u);
  for (size_t i = 1; i < starts.size(); ++i) {
    EXPECT_GE(starts[i] - starts[i - 1], 0.8 - kAidsDt);
    EXPECT_LE(starts[i] - starts[i - 1], 1.2 + kAidsDt);
  }

  // They go on while a close-up is open.
  cLocationForm* closeUp = room->GetSublocations().GetOrCreate("aids_closeup");
  ASSERT_NE(closeUp, nullptr);
  room->GetSublocations().Open(closeUp);
  int plays = 0;
  was = false;
  for (double t = 0; t < 3.0; t += kAidsDt) {
    bench.Step(kAidsDt);
    const bool playing = IsAnimationPlaying(idler, "wiggle");
    plays += playing && !was;
    was = playing;
  }
  EXPECT_GE(plays, 2);
}

}  // namespace
