// The score display: the total score and "+ N" when it grows.

#include <gtest/gtest.h>

#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/cPanelScore.h"
#include "foundation/TextEncoding.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameText.h"

namespace {

using paneltest::PanelTest;

class PanelScoreTest : public PanelTest {
 protected:
  // One won minigame is 5000 points; counter 0 weighs 5000.
  void SetWins(int wins) { profile->GetStatsRecord().m_counters[0] = wins; }
  cGameObject* AddText() { return panel->FindChildByPath("panel_menu/score_add"); }
  static std::string TextOf(cGameObject* object) {
    auto* text = dynamic_cast<cGameText*>(object);
    return text ? WideToString(text->GetTextComponent().GetText()) : "(no text object)";
  }
  std::string Shown() { return TextOf(panel->FindChildByPath("panel_menu/window_points/text_points")); }
  cGameObject* panel = nullptr;
};

TEST_F(PanelScoreTest, TheScoreShowsAtOnceAndEachGrowthShowsItsSum) {
  SetWins(21);
  panel = Enter();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(AddText(), nullptr);
  EXPECT_EQ(Shown(), "105000");
  EXPECT_EQ(TextOf(AddText()), "");
  EXPECT_FALSE(IsAnimationPlaying(AddText(), "appear_score"));

  SetWins(22);
  bench.Step();
  EXPECT_EQ(Shown(), "110000");
  EXPECT_EQ(TextOf(AddText()), "+ 5000");
  EXPECT_TRUE(IsAnimationPlaying(AddText(), "appear_score"));
  bench.Run(1.0);

  // Two gains in one frame: one "+ N" with their sum.
  SetWins(23);
  profile->GetStatsRecord().m_counters[1] = 1;
  bench.Step();
  EXPECT_EQ(Shown(), "140000");
  EXPECT_EQ(TextOf(AddText()), "+ 30000");
  bench.Run(1.0);

  // A drop (a new game in the same panel): the score without "+ N".
  SetWins(0);
  profile->GetStatsRecord().m_counters[1] = 0;
  bench.Step();
  EXPECT_EQ(Shown(), "0");
  EXPECT_FALSE(IsAnimationPlaying(AddText(), "appear_score"));
  EXPECT_EQ(TextOf(AddText()), "+ 30000");
}

TEST_F(PanelScoreTest, WithoutEitherTextObjectNothingIsWritten) {
  SetWins(1);
  cGameObject bare("bare", nullptr);
  new cGameObject("text_points", new cGameObject("window_points", new cGameObject("panel_menu", &bare)));
  cPanelScore score;
  score.Bind(&bare);  // no "score_add"
  score.Update();
  EXPECT_EQ(score.GetLastScore(), cPanelScore::kNoScore);
  score.Bind(nullptr);
  score.Update();
  EXPECT_EQ(score.GetLastScore(), cPanelScore::kNoScore);
}

}  // namespace
