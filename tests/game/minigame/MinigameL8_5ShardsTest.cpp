// The shards minigame on tests/fixtures/minigames ("l8_5_minigames_shards":
// three 80-unit pieces at y -200 from x -300 by 200 with shadows and
// 120-unit borders, their outlines at y 100, x -149.9, 0 and 150, the drag
// area x -400..400, y -250..250, "boy_done") and on
// tests/fixtures/minigames_broken (no "silhouette_2", "boundingbox" or
// "boy_done"): the start, dragging and turning, snapping, refused drops,
// the finished picture and the skip.

#include "minigame/MinigameL8_5Shards.h"

#include "MinigameArrangeTestSupport.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class ShardsTest : public minigametest::cArrangeMinigameTest<MinigameL8_5Shards> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  const ShardPiece& Piece(int n) const { return game->GetPieces()[size_t(n - 1)]; }
  static cVector3 World(const cGameObject* object) { return object->GetTransform().m_world.GetTranslation(); }
  testsupport::sScreenPoint PointOf(const cVector3& world) const { return bench.ScreenPointOfWorld(world); }
  // Takes the piece at its centre (in whole pixels) and moves the pointer by
  // dx, dy units (y up), one unit a pixel.
  void TakeAndMove(int n, int dx, int dy) {
    const testsupport::sScreenPoint at = PointOf(World(Piece(n).piece));
    ClickAt(at);
    MoveTo({at.x + dx, at.y - dy});
  }
  // The depth of a piece in place: 0.01 for each of the three pieces and one more.
  float PlacedZ(int n) const { return Piece(n).baseZ + float(4) * 0.01f; }
};

class BrokenShardsTest : public ShardsTest {
 protected:
  BrokenShardsTest() : ShardsTest("minigames_broken") {}
};

TEST_F(ShardsTest, PiecesStartTurnedInARowOfDepthsWithTheirShadowsBelow) {
  EXPECT_EQ(State(), "state=0 held=- steps=4,4,4 placed=000");
  for (int n = 1; n <= 3; ++n) {
    const cMatrix4& local = Piece(n).piece->GetTransform().m_local;
    EXPECT_NEAR(local.m[0][0], 0.0f, 1e-6f) << n;
    EXPECT_FLOAT_EQ(local.m[0][1], -1.0f) << n;
    EXPECT_FLOAT_EQ(local.GetTranslation().z, -10.0f - float(3 + n) * 0.01f) << n;
    const cVector3 shadow = World(Piece(n).shadow) - World(Piece(n).piece);
    EXPECT_NEAR(shadow.x, 0.0f, 1e-3f) << n;
    EXPECT_NEAR(shadow.y, -20.0f, 1e-3f) << n;
  }
  EXPECT_FLOAT_EQ(Object("boy_done")->GetTransform().m_color.a, 0.0f);
  EXPECT_FLOAT_EQ(Position(Object("boy_done")).z, -50.0f);
}

TEST_F(ShardsTest, APieceSnapsOnlyUnturnedWithinReachOfItsOutlineAndTheLastOneWins) {
  CreatePlayer();
  const int won = WonMinigames();
  const cVector3 start = Position(Piece(1).piece);
  TakeAndMove(1, 0, 0);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_NEAR(Position(Piece(1).piece).z, Piece(1).baseZ - 40.0f, 1e-3f);
  EXPECT_FALSE(Piece(1).shadow->IsVisible());
  EXPECT_EQ(State(), "state=0 held=1 steps=4,4,4 placed=000");
  // The drag keeps inside "boundingbox".
  MoveTo({1020, 2});
  EXPECT_FLOAT_EQ(World(Piece(1).piece).x, 400.0f);
  EXPECT_FLOAT_EQ(World(Piece(1).piece).y, 250.0f);

  const testsupport::sScreenPoint grab = PointOf(start);
  for (int i = 0; i < 3; ++i) RightClickAt(grab);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_rotate", "snd_rotate", "snd_rotate"}));
  // 25.1 left of the outline at x -149.9: it stays, turned down to step 1.
  MoveTo({grab.x + 125, grab.y - 300});
  ASSERT_FLOAT_EQ(Position(Piece(1).piece).x, -175.0f);
  ClickAt({grab.x + 125, grab.y - 300});
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_wrong"});
  EXPECT_TRUE(Piece(1).shadow->IsVisible());
  EXPECT_EQ(State(), "state=0 held=- steps=1,4,4 placed=000");
  // 24.9 right of it: it snaps.
  TakeAndMove(1, 50, 0);
  ASSERT_FLOAT_EQ(Position(Piece(1).piece).x, -125.0f);
  ClickAt(PointOf(World(Piece(1).piece)));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put_right"}));
  EXPECT_EQ(Position(Piece(1).piece), cVector3(-149.9f, 100.0f, PlacedZ(1)));
  EXPECT_EQ(State(), "state=0 held=- steps=1,4,4 placed=100");
  // Placed pieces are not taken again.
  ClickAt(PointOf(World(Piece(1).piece)));
  EXPECT_EQ(State(), "state=0 held=- steps=1,4,4 placed=100");

  // Piece 2 over piece 3's border: the drop is refused.
  TakeAndMove(2, 150, 0);
  SkipSounds();
  ClickAt(PointOf(World(Piece(2).piece)));
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "state=0 held=2 steps=1,4,4 placed=100");
  // Dropped turned on its outline it stays; three turns in place snap it.
  const testsupport::sScreenPoint outline2 = PointOf(World(Object("silhouette_2")));
  MoveTo(outline2);
  ClickAt(outline2);
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_wrong"});
  for (int i = 0; i < 3; ++i) RightClickAt(outline2);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_rotate", "snd_rotate", "snd_rotate", "snd_put_right"}));
  EXPECT_EQ(State(), "state=0 held=- steps=1,1,4 placed=110");

  const testsupport::sScreenPoint at3 = PointOf(World(Piece(3).piece));
  for (int i = 0; i < 3; ++i) RightClickAt(at3);
  const testsupport::sScreenPoint outline3 = PointOf(World(Object("silhouette_3")));
  ClickAt(at3);
  MoveTo(outline3);
  SkipSounds();
  ClickAt(outline3);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_put_right", "snd_final"}));
  EXPECT_EQ(State(), "state=3 held=- steps=1,1,1 placed=111");
  bench.Run(0.9);
  EXPECT_EQ(game->GetResult(), "");
  EXPECT_GT(Object("boy_done")->GetTransform().m_color.a, 0.5f);
  bench.Run(0.2);
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(State().substr(0, 7), "state=4");
  EXPECT_EQ(WonMinigames(), won + 1);
}

TEST_F(ShardsTest, TheSkipFadesTheMissingPiecesOntoTheirOutlinesThenThePictureAndWinsUncounted) {
  CreatePlayer();
  const int won = WonMinigames();
  game->Skip();
  EXPECT_EQ(NewSounds(), Sounds{"snd_final"});
  EXPECT_EQ(State(), "state=1 held=- steps=1,1,1 placed=111");
  EXPECT_EQ(Position(Piece(2).piece), cVector3(0.0f, 100.0f, PlacedZ(2)));
  bench.Run(2.05);
  EXPECT_EQ(State().substr(0, 7), "state=2");
  bench.Run(1.05);
  EXPECT_EQ(State().substr(0, 7), "state=4");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
}

TEST_F(BrokenShardsTest, WithoutAreaPictureOrOutlineTheDragIsFreeAndTheSkipStillWins) {
  TakeAndMove(1, 0, 0);
  MoveTo({1020, 2});
  EXPECT_GT(World(Piece(1).piece).x, 450.0f);
  // Piece 2 has no outline: dropped unturned anywhere it never snaps.
  ClickAt({1020, 2});
  for (int i = 0; i < 3; ++i) RightClickAt(PointOf(World(Piece(2).piece)));
  EXPECT_EQ(State(), "state=0 held=- steps=4,1,4 placed=000");
  const cVector3 lies = Position(Piece(2).piece);
  game->Skip();
  EXPECT_EQ(State(), "state=1 held=- steps=1,1,1 placed=101");
  EXPECT_EQ(Position(Piece(2).piece), lies);
  bench.Run(2.05);
  bench.Step();
  EXPECT_EQ(State().substr(0, 7), "state=4");
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
