#pragma once
// Noughts and crosses on the cells "cell_1" to "cell_9" (each lit by
// "light_N" while hovered and empty) against the game, which plays noughts
// and opens every match. A line of crosses wins ("noughts_crosses_done"); a
// line of noughts or a full board counts an attempt in
// "global.tictactoe_count_attempts" and a new match starts 1.5 s later. The
// game always completes its own line and blocks the player's less often the
// more attempts there were. Signs come from the scene resource
// "location_3_1_table_noughts_crosses"; "dash_1" to "dash_4" mark a line.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"

struct TictactoeCell {
  cGameObject* cell = nullptr;
  cGameObject* light = nullptr;
  cGameObject* sign = nullptr;
  int owner = 0;  // 0 empty, 1 nought (the game), 2 cross (the player)
};

class HcL3Tictactoe : public cHardcodeLogic {
 public:
  enum eState { kPlayerTurn = 0, kGameTurn = 1, kMatchOver = 2, kWon = 3 };
  enum eOwner { kEmpty = 0, kNought = 1, kCross = 2 };
  static constexpr int kCellCount = 9;

  HcL3Tictactoe(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l3_tictactoe"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override { SetFingerCursor(name); }
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationStart() override;
  // Writing the state also empties the board, which SetState builds again.
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  // The cell the game puts its sign on for that owner; -1 on a full board.
  int ChooseGameCell(int owner);
  int FindCompletingCell(int owner) const;
  int GetBoardState() const { return m_state; }
  float GetTimer() const { return m_timer; }
  const std::vector<TictactoeCell>& GetCells() const { return m_cells; }

 private:
  void GatherPieces();
  void PlaceSign(int index, int owner);
  bool ShowWinLine(int owner);
  void ResetBoard();
  void ClearSigns();
  int DrawEmptyCell() const;
  bool IsBound() const { return m_cells.size() == kCellCount; }

  std::vector<TictactoeCell> m_cells;
  std::vector<cGameObject*> m_lines;
  bool m_gathered = false;
  int m_state = kPlayerTurn;
  float m_timer = 0;
  int m_signCount = 0;
};
