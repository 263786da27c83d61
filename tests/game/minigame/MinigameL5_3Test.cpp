// The papers and plates minigame on tests/fixtures/minigames
// ("l5_3_minigame": plates 40 apart from (-380, 150), the strips' tray
// pictures and anchors from (60, 170), paper_21 over paper_20) and on
// tests/fixtures/minigames_broken (no "plate_64"): dragging strips onto
// rows, right and wrong bits, blocked cells, lights running back, the tray,
// the win and the skip's fade.

#include "minigame/MinigameL5_3.h"

#include "MinigameArrangeTestSupport.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObjectAnimation.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class PapersTest : public minigametest::cArrangeMinigameTest<MinigameL5_3> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  const PaperPiece& Paper(int n) const { return game->GetPapers()[size_t(n - 1)]; }
  cGameObject* Plate(int n) { return Object("plate_" + std::to_string(n)); }
  // Takes the strip where it lies: in the tray, or on the board.
  void TakePaper(int n) { ClickObject(Paper(n).big->IsVisible() ? Paper(n).big : Paper(n).tray); }
  // Drags the taken strip's first cell onto the plate and drops it there.
  void DropOn(int plate) {
    MoveTo(bench.ScreenPointOfWorld(Plate(plate)->GetTransform().m_world.GetTranslation()));
    ClickObject(Plate(plate));
  }
  void Lay(int paper, int plate) {
    TakePaper(paper);
    DropOn(plate);
    // The next put sound is not cut by "still playing".
    bench.Run(0.2);
  }
  float LightProgress(int n) { return Paper(n).big->GetAnimation().GetProgress("show_light"); }
};

class BrokenPapersTest : public PapersTest {
 protected:
  BrokenPapersTest() : PapersTest("minigames_broken") {}
};

TEST_F(PapersTest, StripsLieWhereTheyFitRightWhereTheirBitsMatchAndGoBackToTheTray) {
  for (const PaperPiece& paper : game->GetPapers()) EXPECT_FALSE(paper.big->IsVisible());
  TakePaper(18);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  const cVector3 anchor = Position(Object("point_paper_18"));
  EXPECT_EQ(Position(Paper(18).big), cVector3(anchor.x, anchor.y, MinigameL5_3::kDragDepth));
  EXPECT_TRUE(Paper(18).big->IsVisible());
  EXPECT_FALSE(Paper(18).tray->IsVisible());
  EXPECT_EQ(State(), "state=1 right=0");

  DropOn(25);
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_right"});
  EXPECT_TRUE(IsAnimationPlaying(Paper(18).big, "show_light"));
  EXPECT_EQ(Position(Paper(18).big), cVector3(Position(Plate(25)).x, Position(Plate(25)).y, -12.0f));
  EXPECT_EQ(State(), "state=0 right=1");
  bench.Run(0.2);

  // Equal bits anywhere count: strip 13 ("0") on the second plate of row 0.
  Lay(13, 2);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put_right"}));
  EXPECT_EQ(Position(Paper(13).big).z, -11.0f);
  Lay(1, 1);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put_wrong"}));
  EXPECT_FALSE(IsAnimationPlaying(Paper(1).big, "show_light"));
  EXPECT_EQ(game->GetRows()[0].free[0], 0);
  EXPECT_EQ(State(), "state=0 right=2");

  // Taken off the board, a right strip's light runs back from 99 %.
  TakePaper(18);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_EQ(game->GetRows()[3].free, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_TRUE(IsAnimationPlaying(Paper(18).big, "show_light"));
  const float back = LightProgress(18);
  EXPECT_GT(back, 0.8f);
  EXPECT_LT(back, 0.99f);
  bench.Step();
  EXPECT_LT(LightProgress(18), back);
  EXPECT_EQ(State(), "state=1 right=1");
  // Four cells from column 6 overrun the row: back to the tray, silently.
  DropOn(7);
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_TRUE(Paper(18).tray->IsVisible());
  EXPECT_FALSE(Paper(18).big->IsVisible());
  EXPECT_EQ(State(), "state=0 right=1");

  // The right button sends a strip from the board to the tray, light off.
  RightClickAt(bench.ScreenPointOfWorld(Paper(13).big->GetTransform().m_world.GetTranslation()));
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_FLOAT_EQ(LightProgress(13), 0.0f);
  EXPECT_TRUE(Paper(13).tray->IsVisible());
  EXPECT_FALSE(Paper(13).big->IsVisible());
  EXPECT_EQ(game->GetRows()[0].free[1], 1);
  EXPECT_EQ(State(), "state=0 right=0");

  // A right click on a strip in the tray does nothing; a right click while
  // dragging sends the strip back silently.
  RightClickAt(bench.ScreenPointOfWorld(Paper(13).tray->GetTransform().m_world.GetTranslation()));
  EXPECT_TRUE(NewSounds().empty());
  TakePaper(5);
  RightClickAt({900, 700});
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_TRUE(Paper(5).tray->IsVisible());
  EXPECT_EQ(State(), "state=0 right=0");
}

TEST_F(PapersTest, AClickOnOverlappingStripsLiftsOnlyTheFirst) {
  // paper_21 lies 10 to the right of paper_20, over it.
  ClickObject(Paper(21).tray);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_EQ(game->GetDragged(), 19);
  EXPECT_TRUE(Paper(21).tray->IsVisible());
  EXPECT_FALSE(Paper(21).big->IsVisible());
}

TEST_F(PapersTest, TheTwentyFirstRightStripWinsWithTheFinishAndTheFinalSound) {
  CreatePlayer();
  const int won = WonMinigames();
  for (int n = 1; n <= MinigameL5_3::kPaperCount; ++n) {
    const PaperPiece& paper = Paper(n);
    Lay(n, MinigameL5_3::kSize * paper.targetRow + paper.targetColumn + 1);
    EXPECT_EQ(game->GetResult(), n == MinigameL5_3::kPaperCount ? "win" : "") << n;
  }
  EXPECT_EQ(State(), "state=3 right=21");
  EXPECT_EQ(WonMinigames(), won + 1);
  const Sounds sounds = NewSounds();
  EXPECT_EQ(sounds.back(), "snd_final");
}

TEST_F(PapersTest, TheSkipFadesEveryStripInOnItsPlaceAndWinsUncountedAfterTwoSeconds) {
  CreatePlayer();
  const int won = WonMinigames();
  game->Skip();
  EXPECT_EQ(game->GetResult(), "");
  EXPECT_EQ(State().substr(0, 7), "state=2");
  for (int n = 1; n <= MinigameL5_3::kPaperCount; ++n) {
    const PaperPiece& paper = Paper(n);
    EXPECT_TRUE(paper.big->IsVisible()) << n;
    EXPECT_FALSE(paper.tray->IsVisible()) << n;
    const cVector3 plate = Position(Plate(MinigameL5_3::kSize * paper.targetRow + paper.targetColumn + 1));
    EXPECT_EQ(Position(paper.big).x, plate.x) << n;
    EXPECT_EQ(Position(paper.big).y, plate.y) << n;
  }
  bench.Run(1.9);
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.2);
  EXPECT_EQ(State().substr(0, 7), "state=3");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
}

TEST_F(BrokenPapersTest, AMissingPlateIsNamedOnceAndKeepsTheBoardOutOfPlayUntilTheSkip) {
  EXPECT_EQ(bench.LogCount("Minigame \"l5_3_minigame\": missing object \"plate_64\""), 1);
  EXPECT_TRUE(game->IsRefused());
  TakePaper(1);
  EXPECT_EQ(State(), "state=0 right=0");
  game->Skip();
  bench.Run(2.1);
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
