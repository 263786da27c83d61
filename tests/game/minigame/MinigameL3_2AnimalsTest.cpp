// The rotating animal tiles minigame on tests/fixtures/minigames
// ("l3_2_minigames_animals": tiles 100 apart from (-100, 100), four buttons
// at the block centres, the 0.5 s "rotate" carrying the guides a quarter
// turn): the start layout, turns along the guides, lit rows, the win; and
// the factory rows of the arrangement minigames.

#include "minigame/MinigameL3_2Animals.h"

#include "MinigameArrangeTestSupport.h"
#include "minigame/MinigameL2_1Needles.h"
#include "minigame/MinigameL7_1Mask.h"
#include "minigame/MinigameL7_4Vertebral.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

class AnimalsTest : public minigametest::cArrangeMinigameTest<MinigameL3_2Animals> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  // Clicked, turned, and one frame more: the rows light or the game wins
  // in that frame (a won form goes soon after).
  void Turn(const std::string& button) {
    ClickObject(button);
    for (int i = 0; i < 120 && game->IsBusy(); ++i) bench.Step();
    bench.Step();
  }
  const AnimalTile& TileIn(int cell) const { return game->GetTiles()[size_t(cell)]; }
  // Where cell (r, c) lies in the minigame.
  static cVector3 CellPosition(int cell) { return cVector3(-100.0f + 100.0f * float(cell % 3), 100.0f - 100.0f * float(cell / 3), -10.0f); }
  static bool Near(const cVector3& a, const cVector3& b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f && std::abs(a.z - b.z) < 1e-3f;
  }
};

class BrokenAnimalsTest : public AnimalsTest {
 protected:
  BrokenAnimalsTest() : AnimalsTest("minigames_broken") {}
};

TEST_F(AnimalsTest, TheStartLayoutIsDarkAndATurnMovesTheBlockAlongTheGuides) {
  EXPECT_EQ(State(), "busy=0 cells=762401358 lit=000");
  for (int cell = 0; cell < 9; ++cell) {
    EXPECT_FALSE(TileIn(cell).m_lit);
    EXPECT_TRUE(Near(Position(TileIn(cell).m_object), CellPosition(cell))) << cell;
  }
  cGameObject* fromTopRight = TileIn(1).m_object;
  ClickObject("button_0_0");
  EXPECT_EQ(NewSounds(), Sounds{"snd_move"});
  EXPECT_EQ(State(), "busy=1 cells=762401358 lit=000");
  EXPECT_TRUE(IsAnimationPlaying(Object("anim_rotate"), "rotate"));
  bench.Run(0.2);
  // Halfway along the quarter circle from the top right to the top left.
  const cVector3 halfway = Position(fromTopRight);
  EXPECT_GT(halfway.y, 100.0f);
  EXPECT_LT(halfway.x, 0.0f);
  EXPECT_GT(halfway.x, -100.0f);
  // A click while it turns goes to the form: no second turn.
  ClickObject("button_1_1");
  EXPECT_TRUE(NewSounds().empty());
  bench.Run(0.5);
  EXPECT_EQ(State(), "busy=0 cells=602741358 lit=000");
  for (int cell = 0; cell < 9; ++cell)
    EXPECT_TRUE(Near(Position(TileIn(cell).m_object), CellPosition(cell))) << cell;
  EXPECT_EQ(TileIn(0).m_object, fromTopRight);
}

TEST_F(AnimalsTest, RowsLightByContentAndThreeLitRowsWin) {
  Turn("button_0_0");
  bench.Run(0.3);
  SkipSounds();
  Turn("button_1_1");
  EXPECT_EQ(State(), "busy=0 cells=602718345 lit=001");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_move", "snd_line"})) << "one line for the row";
  for (int cell = 6; cell < 9; ++cell) EXPECT_TRUE(TileIn(cell).m_lit);
  EXPECT_TRUE(IsAnimationPlaying(TileIn(6).m_object, "light_on"));
  EXPECT_FALSE(IsAnimationPlaying(TileIn(0).m_object, "light_on"));
  bench.Run(0.3);

  Turn("button_0_0");
  EXPECT_EQ(State(), "busy=0 cells=012678345 lit=111");
  EXPECT_EQ(game->GetResult(), "win");
  for (const RotateButton& button : game->GetButtons()) EXPECT_FALSE(button.m_object->IsEnabled());
  EXPECT_EQ(NewSounds(), (Sounds{"snd_move", "snd_line", "snd_final"}));
}

TEST_F(AnimalsTest, FourTurnsRestoreABlockAndABrokenRowGoesDark) {
  Turn("button_0_0");
  Turn("button_1_1");
  bench.Run(0.3);
  ASSERT_EQ(State(), "busy=0 cells=602718345 lit=001");
  // Rows 1 and 2, columns 0 and 1: the lit row 2 breaks.
  Turn("button_1_0");
  EXPECT_EQ(State(), "busy=0 cells=602148735 lit=000");
  // The three that were lit, one of them now in row 1.
  for (int cell : {4, 7, 8}) {
    EXPECT_FALSE(TileIn(cell).m_lit) << cell;
    EXPECT_TRUE(IsAnimationPlaying(TileIn(cell).m_object, "light_off")) << cell;
  }
  for (int i = 0; i < 3; ++i) Turn("button_1_0");
  EXPECT_EQ(State(), "busy=0 cells=602718345 lit=001");
}

TEST_F(BrokenAnimalsTest, WithoutATileOrTheRotatorNoTurnStartsAndTheSkipWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"l3_2_minigames_animals\": missing object \"tile_2_2\""), 1);
  EXPECT_EQ(bench.LogCount("Minigame \"l3_2_minigames_animals\": missing object \"anim_rotate\""), 1);
  EXPECT_EQ(State(), "busy=0 cells=762401358 lit=000");
  // The centre of "button_0_0".
  ClickAt(bench.ScreenPointOfWorld(cVector3(-50.0f, 50.0f, minigametest::kMinigameDepth - 10.0f)));
  bench.Run(0.6);
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "busy=0 cells=762401358 lit=000");
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
}

TEST_F(AnimalsTest, TheArrangementRowsOfTheFactoryMakeTheirClasses) {
  cMinigameFactory* factory = GetMinigameFactory();
  cGameObject* camera = GetSceneManager()->GetDefaultCamera();
  const struct {
    int row;
    const char* id;
    bool (*isClass)(cMinigameBase*);
  } rows[] = {
      {3, "l2_1_minigames_needles", [](cMinigameBase* m) { return dynamic_cast<MinigameL2_1Needles*>(m) != nullptr; }},
      {5, "l3_2_minigames_animals", [](cMinigameBase* m) { return dynamic_cast<MinigameL3_2Animals*>(m) != nullptr; }},
      {12, "l7_1_minigames_mask", [](cMinigameBase* m) { return dynamic_cast<MinigameL7_1Mask*>(m) != nullptr; }},
      {13, "l7_4_minigames_vertebral", [](cMinigameBase* m) { return dynamic_cast<MinigameL7_4Vertebral*>(m) != nullptr; }},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(factory->FindIndex(row.id), row.row);
    cMinigameBase* made = factory->Create(row.id, camera);
    EXPECT_TRUE(row.isClass(made)) << row.id;
    delete made;
  }
}

}  // namespace
