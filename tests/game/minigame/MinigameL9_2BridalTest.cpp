// The bride grid on tests/fixtures/minigames ("l9_2_minigames_bridal": the
// layout "a o o o o f / s o o o o o / o 1 o o o o / s o o o o f", a 40 x 40
// anchor, so cells step 42 with a gap of 2 after every third, 0.3 s enemy
// turns) and on tests/fixtures/minigames_broken (three starts, no anchor):
// selecting, steps, enemies turning and sending figures back, the reset
// button, the win and the skip.

#include "minigame/MinigameL9_2Bridal.h"

#include <cmath>

#include "MinigameBoardTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class BridalGridTest : public minigametest::cBoardMinigameTest<MinigameL9_2Bridal> {
 protected:
  using cBoardMinigameTest::cBoardMinigameTest;
  cVector3 Centre(int column, int row) const {
    const BridalCell* cell = game->FindCell(column, row);
    EXPECT_NE(cell, nullptr);
    return cell ? cell->m_box.Center() : cVector3(0.0f, 0.0f, 0.0f);
  }
  void ClickCell(int column, int row) {
    ClickAt(bench.ScreenPointOfWorld(game->GetTransform().m_world.TransformPoint(Centre(column, row))));
  }
  // A click on the cell, then run until the board waits again.
  void Step(int column, int row) {
    ClickCell(column, row);
    RunWhile({MinigameL9_2Bridal::kMoving, MinigameL9_2Bridal::kTurning, MinigameL9_2Bridal::kResetting});
  }
  float WalkTime(int figure) const { return game->GetFigures()[size_t(figure)].m_animator.m_keys.back().m_time; }
  std::vector<cVector3> ShownSquares() const {
    std::vector<cVector3> shown;
    for (cGameObject* square : game->GetLightSquares())
      if (square->IsVisible()) shown.push_back(square->GetTransform().m_local.GetTranslation());
    return shown;
  }
};

class BrokenBridalGridTest : public BridalGridTest {
 protected:
  BrokenBridalGridTest() : BridalGridTest("minigames_broken") {}
};

TEST_F(BridalGridTest, TheGridIsReadFromTheLayoutAndPlacedFromTheAnchor) {
  EXPECT_EQ(State(), "state=0 sel=- figs=0,1;0,3 dirs=0");
  ASSERT_EQ(game->GetCells().size(), 24u);
  EXPECT_EQ(game->GetLightSquares().size(), 8u);
  EXPECT_TRUE(ShownSquares().empty());
  const cVector3 anchor = Object("anchor")->GetTransform().m_local.GetTranslation();
  // Column 3 lies three steps and the gap away; rows grow downward.
  EXPECT_EQ(Centre(0, 0), cVector3(anchor.x - 3.0f, anchor.y, anchor.z));
  EXPECT_FLOAT_EQ(Centre(3, 0).x - Centre(0, 0).x, 3.0f * 42.0f + 2.0f);
  EXPECT_FLOAT_EQ(Centre(0, 3).y - Centre(0, 0).y, -3.0f * 42.0f - 2.0f);
  EXPECT_EQ(game->FindCell(0, 1)->m_type, 'x');
  EXPECT_EQ(game->FindCell(5, 3)->m_type, 'f');
  ASSERT_EQ(game->GetEnemies().size(), 1u);
  const cVector3 enemy = game->GetEnemies()[0].m_object->GetTransform().m_local.GetTranslation();
  EXPECT_FLOAT_EQ(enemy.x, Centre(1, 2).x);
  EXPECT_FLOAT_EQ(enemy.y, Centre(1, 2).y);
  EXPECT_FALSE(game->GetFigures()[0].m_light->IsVisible());
}

TEST_F(BridalGridTest, TheBrideAndFianceStepPastTheTurningEnemyHomeAndWin) {
  ClickCell(0, 1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select"});
  EXPECT_TRUE(game->GetFigures()[0].m_light->IsVisible());
  EXPECT_EQ(ShownSquares(), (std::vector<cVector3>{Centre(0, 0), Centre(1, 0), Centre(0, 2)}));
  EXPECT_EQ(State(), "state=0 sel=0 figs=0,1;0,3 dirs=0");
  // Two columns away, her own cell and a watched cell take no step.
  ClickCell(2, 1);
  ClickCell(0, 1);
  ClickCell(1, 1);
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "state=0 sel=0 figs=0,1;0,3 dirs=0");

  ClickCell(1, 0);
  EXPECT_EQ(NewSounds(), Sounds{"snd_move"});
  EXPECT_TRUE(ShownSquares().empty());
  EXPECT_NEAR(WalkTime(0), 42.0f * std::sqrt(2.0f) / 300.0f, 1e-5f);
  RunWhile({MinigameL9_2Bridal::kMoving});
  EXPECT_TRUE(IsAnimationPlaying(game->GetEnemies()[0].m_object, "move_0_1"));
  RunWhile({MinigameL9_2Bridal::kTurning});
  EXPECT_EQ(State(), "state=0 sel=0 figs=1,0;0,3 dirs=1");

  // The fiance, on his start, is watched: the sound, no move.
  Step(2, 1);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_move", "snd_death"}));
  EXPECT_FALSE(game->GetFigures()[1].m_animator.m_playing);
  EXPECT_EQ(State(), "state=0 sel=0 figs=2,1;0,3 dirs=2");
  ClickCell(3, 0);
  EXPECT_NEAR(WalkTime(0), std::sqrt(44.0f * 44.0f + 42.0f * 42.0f) / 300.0f, 1e-5f);
  RunWhile({MinigameL9_2Bridal::kMoving, MinigameL9_2Bridal::kTurning});
  EXPECT_EQ(State(), "state=0 sel=0 figs=3,0;0,3 dirs=3");

  // The bride steps, the turn watches the fiance: he fades back.
  ClickCell(0, 3);
  Step(1, 3);
  EXPECT_EQ(State(), "state=0 sel=1 figs=3,0;1,3 dirs=0");
  ClickCell(3, 0);
  SkipSounds();
  ClickCell(4, 0);
  RunWhile({MinigameL9_2Bridal::kMoving});
  EXPECT_EQ(NewSounds(), (Sounds{"snd_move", "snd_death"}));
  const BridalFigure& fiance = game->GetFigures()[1];
  ASSERT_EQ(fiance.m_animator.m_keys.size(), 4u);
  EXPECT_FLOAT_EQ(fiance.m_animator.m_keys[2].m_time, 0.2501f);
  EXPECT_FLOAT_EQ(WalkTime(1), 0.5f);
  RunWhile({MinigameL9_2Bridal::kTurning});
  EXPECT_EQ(State(), "state=0 sel=0 figs=4,0;0,3 dirs=1");
  EXPECT_FLOAT_EQ(fiance.m_object->GetTransform().m_local.GetTranslation().x, Centre(0, 3).x);

  // Home: her finish, the fiance selected, and he is watched again.
  Step(5, 0);
  const Sounds home = NewSounds();
  EXPECT_EQ(home, (Sounds{"snd_move", "snd_figure_done", "snd_death"}));
  EXPECT_EQ(State(), "state=0 sel=1 figs=5,0,d;0,3 dirs=2");
  EXPECT_TRUE(fiance.m_light->IsVisible());

  // The button turns the enemy back a quarter at a time.
  ClickObject("button");
  EXPECT_EQ(Part("state"), "state=3");
  EXPECT_TRUE(IsAnimationPlaying(game, "click"));
  bench.Step();
  EXPECT_TRUE(IsAnimationPlaying(game->GetEnemies()[0].m_object, "move_2_3"));
  bench.Run(0.35);
  EXPECT_TRUE(IsAnimationPlaying(game->GetEnemies()[0].m_object, "move_3_4"));
  RunWhile({MinigameL9_2Bridal::kResetting});
  EXPECT_EQ(State(), "state=0 sel=1 figs=5,0,d;0,3 dirs=0");

  SkipSounds();
  const int path[][2] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
  for (const auto& cell : path) Step(cell[0], cell[1]);
  EXPECT_FALSE(Has(NewSounds(), "snd_death"));
  ClickCell(5, 3);
  RunWhile({MinigameL9_2Bridal::kMoving});
  EXPECT_EQ(Part("state"), "state=4");
  EXPECT_TRUE(IsAnimationPlaying(Object("light_final"), "finish"));
  const Sounds last = NewSounds();
  EXPECT_TRUE(Has(last, "snd_final"));
  EXPECT_FALSE(Has(last, "snd_death"));
  RunWhile({MinigameL9_2Bridal::kHome});
  EXPECT_EQ(State(), "state=5 sel=- figs=5,0,d;5,3,d dirs=1");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won + 1);
}

TEST_F(BridalGridTest, TheSkipDuringTheTurnFinishesUncounted) {
  ClickCell(0, 1);
  ClickCell(1, 0);
  RunWhile({MinigameL9_2Bridal::kMoving});
  ASSERT_EQ(Part("state"), "state=2");
  SkipSounds();
  game->Skip();
  EXPECT_EQ(Part("state"), "state=6");
  EXPECT_EQ(NewSounds(), Sounds{"snd_final"});
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  RunWhile({MinigameL9_2Bridal::kSkipped});
  EXPECT_EQ(Part("state"), "state=5");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
}

TEST_F(BrokenBridalGridTest, ThreeStartsWarnOnceAndWithoutTheAnchorOnlyTheSkipEndsIt) {
  EXPECT_EQ(bench.LogCount("Minigame \"l9_2_minigames_bridal\": 3 start cells; only the first and the last have figures"), 1);
  EXPECT_EQ(State(), "state=0 sel=- figs=0,1;0,3,d;0,4 dirs=");
  EXPECT_EQ(game->FindCellUnderPointer(), -1);
  ClickAt(bench.ScreenPointOf(Object("bride")));
  EXPECT_EQ(Part("sel"), "sel=-");
  game->Skip();
  RunWhile({MinigameL9_2Bridal::kSkipped});
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
