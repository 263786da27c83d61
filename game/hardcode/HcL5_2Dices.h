#pragma once
// Two dice, each a stack of face pictures ("die" N "_" M) behind a click
// shape ("c_die_" N): a click shows the die's next face. Die 1 on its sixth
// face and die 2 on its fifth solve the puzzle: both dice lose their faces
// and "complete" is posted.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"

struct DieRecord {
  // Shows face k alone (none for an index outside the list).
  void ShowFace(int k);

  std::vector<cGameObject*> m_faces;
  cGameObject* m_clickShape = nullptr;
  int m_face = -1;  // -1: no face shown
};

class HcL5_2Dices : public cHardcodeLogic {
 public:
  HcL5_2Dices(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}
  const char* GetTypeName() const override { return "hc_l5_2_dices"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override;
  bool IsMouseOver() override;
  bool TryHint() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  const std::vector<DieRecord>& GetDice() const { return m_dice; }
  bool IsSolved() const { return m_solved; }

 private:
  void GatherDice();
  int FindFirstWrongDie() const;
  int FindDieUnderCursor() const;
  void HideAllFaces();

  std::vector<DieRecord> m_dice;
  bool m_started = false;
  bool m_solved = false;
};
