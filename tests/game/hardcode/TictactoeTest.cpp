// Noughts and crosses on tests/fixtures/hardcode/data "tictactoe_loc": cell
// N's click shape at x -150 + 100 ((N - 1) mod 3) .. +100, y 100 - 75
// ((N - 1) div 3) .. +50, signs from "location_3_1_table_noughts_crosses".
// Boards are set through the saved text: the state, then nine owners (0
// empty, 1 nought, 2 cross). GetState empties the board: SavedText comes
// last.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "foundation/MathUtils.h"
#include "hardcode/HcL3Tictactoe.h"

namespace {

using puzzletest::ScenePixel;

int CellX(int n) { return -150 + 100 * ((n - 1) % 3); }
int CellY(int n) { return 100 - 75 * ((n - 1) / 3); }
testsupport::sScreenPoint CellPoint(int n) { return ScenePixel(CellX(n) + 50, CellY(n) + 25); }

class TictactoeTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL3Tictactoe* EnterBoard(const std::string& saved, const std::string& attempts = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables = {{"global.tictactoe_count_attempts", attempts}};
    if (!saved.empty()) variables.push_back({"tictactoe_loc.__hc_l3_tictactoe_state", "i\t" + saved});
    board = dynamic_cast<HcL3Tictactoe*>(Enter("tictactoe_loc", "board_puzzle", variables));
    return board;
  }
  std::vector<int> Owners() const {
    std::vector<int> owners;
    for (const TictactoeCell& cell : board->GetCells()) owners.push_back(cell.owner);
    return owners;
  }
  int Count(int owner) const {
    int count = 0;
    for (int o : Owners()) count += o == owner;
    return count;
  }
  // Signs on the board that are not going.
  int Signs(const std::string& name) const {
    int count = 0;
    for (cGameObject* child : Object("board")->GetChildren())
      count += child->GetName() == name && !child->IsDeleteLater();
    return count;
  }
  std::string& Attempts() { return GetCurrentGameProfile()->GetVariable("global.tictactoe_count_attempts"); }
  bool DashAt(const std::string& dash, int cell) const {
    cGameObject* object = Object(dash);
    const cVector3 at = object->GetTransform().m_local.GetTranslation();
    return object->IsVisible() && at.x == CellX(cell) && at.y == CellY(cell);
  }

  HcL3Tictactoe* board = nullptr;
};

// The player's crosses on 4 and 5, the game's nought on 2: the game blocks
// on 6 for sure at first, never on purpose after five lost matches; a line
// of its own it always completes.
TEST_F(TictactoeTest, TheGameBlocksLessAsAttemptsGrowButAlwaysTakesItsOwnLine) {
  ASSERT_NE(EnterBoard("0,0,1,0,2,2,0,0,0,0,"), nullptr);
  ASSERT_EQ(board->GetCells().size(), 9u);
  EXPECT_EQ(Signs("noughts"), 1);
  EXPECT_EQ(Signs("crosses"), 2);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(board->ChooseGameCell(1), 5);
  Attempts() = "5";
  std::set<int> chosen;
  for (int i = 0; i < 20; ++i) {
    const int cell = board->ChooseGameCell(1);
    ASSERT_EQ(Owners()[cell], 0);
    chosen.insert(cell);
  }
  EXPECT_GT(chosen.size(), 2u) << "random empty cells, not the block";
  // The block chance is drawn even at 0: one unit draw, then the cells.
  for (uint32_t seed : {1u, 7u, 12345u}) {
    SeedRandom(seed);
    RandomUnit();
    int expected;
    do expected = Random() % 9;
    while (Owners()[expected] != 0);
    SeedRandom(seed);
    EXPECT_EQ(board->ChooseGameCell(1), expected) << seed;
  }
  Restart();
  ASSERT_NE(EnterBoard("0,1,1,0,2,2,0,0,0,0,"), nullptr);
  for (int i = 0; i < 20; ++i) ASSERT_EQ(board->ChooseGameCell(1), 2) << "its own row before the block";
}

TEST_F(TictactoeTest, AfterTheCrossTheGameAnswersHalfASecondLater) {
  ASSERT_NE(EnterBoard("0,0,1,0,2,0,0,0,0,0,"), nullptr);
  Hover(CellPoint(2));
  EXPECT_FALSE(Object("light_2")->IsVisible()) << "an occupied cell lights nothing";
  EXPECT_FALSE(FingerRequested());
  Hover(CellPoint(5));
  EXPECT_TRUE(Object("light_5")->IsVisible());
  EXPECT_TRUE(FingerRequested());
  QuickTap(CellPoint(5));
  EXPECT_FALSE(Object("light_5")->IsVisible());
  EXPECT_EQ(Owners()[4], 2);
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kGameTurn);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "no hint while the game's move is due";
  QuickTap(CellPoint(9));
  EXPECT_EQ(Owners()[8], 0) << "no cross while the game's move is due";
  bench->Run(0.5);
  EXPECT_EQ(Owners()[5], 1) << "blocked on 6";
  EXPECT_EQ(Signs("noughts"), 2);
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kPlayerTurn);
  EXPECT_EQ(Attempts(), "");
}

TEST_F(TictactoeTest, ACrossClosingTheDiagonalWinsAtOnceWithoutAGameMove) {
  ASSERT_NE(EnterBoard("0,1,1,2,0,2,0,0,0,0,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, CellX(7)) << "the winning cell";
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, CellY(7));
  EXPECT_EQ(panel->hint.hints.back().type, 2);
  QuickTap(CellPoint(7));
  EXPECT_TRUE(HasEvent("noughts_crosses_done"));
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kWon);
  EXPECT_TRUE(DashAt("dash_4", 3));
  EXPECT_FALSE(Object("dash_2")->IsVisible());
  bench->Run(1.0);
  EXPECT_EQ(Count(1), 2) << "no game move";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  QuickTap(CellPoint(9));
  EXPECT_EQ(Owners()[8], 0);
  EXPECT_EQ(SavedText(), "3,1,1,2,0,2,0,2,0,0,");
  EXPECT_EQ(Signs("crosses") + Signs("noughts"), 0) << "saving empties the board";
}

TEST_F(TictactoeTest, TheGamesLineEndsTheMatchAndANewOneStartsAfterOneAndAHalfSeconds) {
  ASSERT_NE(EnterBoard("1,1,1,0,2,2,0,2,0,0,", "2"), nullptr);
  EXPECT_EQ(Owners()[2], 1) << "the restored move is made in the first update";
  EXPECT_TRUE(DashAt("dash_2", 1));
  EXPECT_EQ(Attempts(), "3");
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kMatchOver);
  EXPECT_FALSE(HasEvent("noughts_crosses_done"));
  bench->Run(1.6);
  EXPECT_FALSE(Object("dash_2")->IsVisible());
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kPlayerTurn);
  EXPECT_EQ(Count(1), 1) << "the game opens the new match";
  EXPECT_EQ(Count(2), 0);
  EXPECT_EQ(Signs("noughts"), 1);
  EXPECT_EQ(Signs("crosses"), 0);

  // In play: the count runs in the frame of the game's winning nought.
  Restart();
  ASSERT_NE(EnterBoard("0,1,1,0,2,0,0,2,0,0,"), nullptr);
  QuickTap(CellPoint(9));
  ASSERT_EQ(board->GetBoardState(), HcL3Tictactoe::kGameTurn);
  for (int i = 0; i < 60 && board->GetBoardState() == HcL3Tictactoe::kGameTurn; ++i) bench->Step();
  ASSERT_EQ(board->GetBoardState(), HcL3Tictactoe::kMatchOver);
  EXPECT_EQ(Owners()[2], 1);
  EXPECT_FLOAT_EQ(board->GetTimer(), 1.5f - static_cast<float>(testsupport::cGameBench::kFrame));
}

// The hint stops the game's line when the player has none, else shows an
// empty cell.
TEST_F(TictactoeTest, TheHintBlocksTheGameOrPointsAtAnEmptyCell) {
  ASSERT_NE(EnterBoard("0,1,1,0,0,0,0,0,0,0,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, CellX(3));
  Restart();
  ASSERT_NE(EnterBoard("0,0,0,0,0,1,0,0,0,0,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  const cVector3 at = panel->hint.hints.back().position;
  EXPECT_FALSE(at.x == CellX(5) && at.y == CellY(5));
}

// A full board ends the match on the game's move; numbers outside their
// ranges read 0; nothing hangs.
TEST_F(TictactoeTest, DamagedBoardsNeitherHangNorReadPastTheCells) {
  ASSERT_NE(EnterBoard("0,1,2,1,2,1,2,2,1,2,"), nullptr);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "no empty cell to show";
  Restart();
  ASSERT_NE(EnterBoard("1,1,2,1,2,1,2,2,1,2,"), nullptr);
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kMatchOver);
  EXPECT_EQ(Attempts(), "1");
  bench->Run(1.6);
  EXPECT_EQ(Count(1), 1);
  EXPECT_EQ(Count(2), 0);
  Restart();
  ASSERT_NE(EnterBoard("7,5,5,"), nullptr);
  EXPECT_EQ(board->GetBoardState(), HcL3Tictactoe::kPlayerTurn);
  EXPECT_EQ(Count(0), 9);
  EXPECT_EQ(Signs("noughts") + Signs("crosses"), 0);
}

}  // namespace
