// The row swapping minigame on tests/fixtures/minigames ("l2_1_minigames_needles":
// rows "x|o|xo|x" and "o|ox|x|o" of four objects, five marks a row, the
// lever "click", 0.3 s "boom_1" and "boom_2", swap_time 0.2, fade_time 0.1)
// and on tests/fixtures/minigames_broken (one row "x|o|xoo"): the fixed
// scramble, selecting, swapping, the lever's lights and the win.

#include "minigame/MinigameL2_1Needles.h"

#include "MinigameArrangeTestSupport.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

class NeedlesTest : public minigametest::cArrangeMinigameTest<MinigameL2_1Needles> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  const NeedleCell& Cell(int row, int k) const { return game->GetCells()[size_t(4 * (row - 1) + k - 1)]; }
  void ClickCell(int row, int k) { ClickObject(Cell(row, k).m_looks[NeedleCell::kPlain]); }
  void PullLever() { ClickObject("click"); }
  // The marks shown, as "r_k" names.
  std::vector<std::string> LitMarks() const {
    std::vector<std::string> lit;
    const auto& lights = game->GetLights();
    for (size_t r = 0; r < lights.size(); ++r)
      for (size_t k = 0; k < lights[r].size(); ++k)
        if (lights[r][k]->IsVisible()) lit.push_back(std::to_string(r + 1) + "_" + std::to_string(k + 1));
    return lit;
  }
  static float Alpha(const cGameObject* object) { return object->GetTransform().GetAlpha(); }
};

class BrokenNeedlesTest : public NeedlesTest {
 protected:
  BrokenNeedlesTest() : NeedlesTest("minigames_broken") {}
};

TEST_F(NeedlesTest, TheScrambleIsFixedAndOnlyThePlainLooksShow) {
  EXPECT_EQ(State(), "sel=-1 rows=ooxoo,xoxxx solved=0");
  EXPECT_TRUE(LitMarks().empty());
  for (const NeedleCell& cell : game->GetCells()) {
    EXPECT_EQ(Alpha(cell.m_looks[NeedleCell::kPlain]), 1.0f);
    EXPECT_EQ(Alpha(cell.m_looks[NeedleCell::kSelected]), 0.0f);
    EXPECT_EQ(Alpha(cell.m_looks[NeedleCell::kCandidate]), 0.0f);
    EXPECT_EQ(Position(cell.m_object).z, -61.0f);
  }
  // A second one starts from the same arrangement.
  cMinigameBase* again = GetMinigameFactory()->Create(MinigameL2_1Needles::kId, GetSceneManager()->GetDefaultCamera());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->DescribeState(), game->DescribeState());
  delete again;
}

TEST_F(NeedlesTest, TheLeverLightsTheRightXsSwapsFollowAndTheSolvedRowsWin) {
  PullLever();
  EXPECT_EQ(NewSounds(), Sounds{"snd_lever_wrong"});
  EXPECT_TRUE(IsAnimationPlaying(game, "boom_1"));
  // Cell clicks wait while "boom_1" plays.
  ClickCell(2, 4);
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "sel=-1 rows=ooxoo,xoxxx solved=0");
  bench.Run(0.3);
  EXPECT_EQ(LitMarks(), (std::vector<std::string>{"1_3", "2_3", "2_4"}));
  EXPECT_TRUE(IsAnimationPlaying(game, "boom_2"));
  EXPECT_FALSE(IsAnimationPlaying(Object("mark_1_3"), "hide_green")) << "resting at its start";
  bench.Run(0.3);
  EXPECT_TRUE(IsAnimationPlaying(Object("mark_1_3"), "hide_green")) << "the lights go out";
  bench.Run(0.5);

  // Selecting: the same code length anywhere is a candidate.
  ClickCell(2, 4);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select_first"});
  EXPECT_EQ(State(), "sel=7 rows=ooxoo,xoxxx solved=0");
  bench.Run(0.2);
  EXPECT_EQ(Cell(2, 4).m_state, NeedleCell::kSelected);
  EXPECT_EQ(Cell(1, 1).m_state, NeedleCell::kCandidate);
  EXPECT_EQ(Cell(2, 2).m_state, NeedleCell::kPlain) << "\"ox\" is of another length";
  EXPECT_EQ(Alpha(Cell(1, 1).m_looks[NeedleCell::kCandidate]), 1.0f);
  EXPECT_EQ(Alpha(Cell(1, 1).m_looks[NeedleCell::kPlain]), 0.0f);
  EXPECT_EQ(Alpha(Cell(2, 4).m_looks[NeedleCell::kSelected]), 1.0f);

  const cVector3 from = Position(Cell(2, 4).m_object), to = Position(Cell(2, 3).m_object);
  ClickCell(2, 3);
  EXPECT_EQ(NewSounds(), Sounds{"snd_exchange"});
  EXPECT_EQ(State(), "sel=-1 rows=xoxoo,ooxxx solved=0");
  EXPECT_EQ(Position(Cell(2, 4).m_object).z, -200.0f);
  EXPECT_EQ(Position(Cell(2, 3).m_object).z, -250.0f);
  bench.Run(0.4);
  EXPECT_EQ(Position(Cell(2, 4).m_object), cVector3(to.x, to.y, -61.0f));
  EXPECT_EQ(Position(Cell(2, 3).m_object), cVector3(from.x, from.y, -61.0f));
  for (const NeedleCell& cell : game->GetCells()) {
    EXPECT_EQ(cell.m_state, NeedleCell::kPlain);
    EXPECT_EQ(Alpha(cell.m_looks[NeedleCell::kPlain]), 1.0f);
  }

  // A cell of another length moves the selection; the selected one again drops it.
  ClickCell(1, 3);
  ClickCell(1, 2);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_select_first", "snd_select_first"}));
  EXPECT_EQ(State(), "sel=1 rows=xoxoo,ooxxx solved=0");
  ClickCell(1, 2);
  EXPECT_EQ(State(), "sel=-1 rows=xoxoo,ooxxx solved=0");
  bench.Run(0.3);

  ClickCell(1, 2);
  ClickCell(1, 1);
  bench.Run(0.4);
  EXPECT_EQ(State(), "sel=-1 rows=xoxox,ooxxo solved=0");
  SkipSounds();
  PullLever();
  EXPECT_EQ(NewSounds(), Sounds{"snd_lever_right"});
  bench.Run(0.3);
  EXPECT_EQ(State(), "sel=-1 rows=xoxox,ooxxo solved=1");
  EXPECT_EQ(game->GetResult(), "") << "the win waits for \"boom_2\"";
  bench.Run(0.35);
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(LitMarks(), (std::vector<std::string>{"1_1", "1_3", "1_5", "2_3", "2_4"}));
  EXPECT_FALSE(IsAnimationPlaying(Object("mark_1_1"), "hide_green")) << "the lit lights stay lit";
}

TEST_F(BrokenNeedlesTest, ACellWithoutPartnerEndsTheScrambleAndStaysPut) {
  ASSERT_EQ(game->GetCells().size(), 3u);
  EXPECT_EQ(game->GetCells()[2].m_position, 2);
  // Twenty exchanges of the one pair: back where the scene put them.
  EXPECT_EQ(State(), "sel=-1 rows=xoxoo solved=0");
}

}  // namespace
