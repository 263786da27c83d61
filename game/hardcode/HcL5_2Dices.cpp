#include "hardcode/HcL5_2Dices.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

// The faces that solve the puzzle, by die.
constexpr int kDiceWinFaces[] = {5, 4};

// The next index of a list of n, also from an index outside it.
int NextDieFace(int face, int n) { return ((face + 1) % n + n) % n; }

}  // namespace

void DieRecord::ShowFace(int k) {
  for (size_t i = 0; i < m_faces.size(); ++i) m_faces[i]->SetVisible(static_cast<int>(i) == k);
  m_face = k;
}

void HcL5_2Dices::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_started) return;
  GatherDice();
  LoadState();
}

void HcL5_2Dices::GatherDice() {
  m_dice.assign(2, DieRecord());
  if (cLocationForm* owner = GetOwner()) {
    for (int n = 1; n <= 2; ++n) {
      DieRecord& die = m_dice[n - 1];
      owner->CollectNumberedDescendants(die.m_faces, "die" + IntToString(n) + "_", 1);
      die.m_clickShape = owner->FindChildRecursive("c_die_" + IntToString(n));
      for (cGameObject* face : die.m_faces) SetClickEnable(face, false);
    }
  }
  m_started = true;
}

int HcL5_2Dices::FindFirstWrongDie() const {
  for (size_t i = 0; i < m_dice.size() && i < 2; ++i)
    if (m_dice[i].m_face != kDiceWinFaces[i]) return static_cast<int>(i);
  return -1;
}

int HcL5_2Dices::FindDieUnderCursor() const { return FindPartUnderCursor(m_dice, &DieRecord::m_clickShape); }

void HcL5_2Dices::HideAllFaces() {
  for (DieRecord& die : m_dice) die.ShowFace(-1);
}

bool HcL5_2Dices::IsMouseOver() { return !m_solved && FindDieUnderCursor() >= 0; }

void HcL5_2Dices::GetCursorName(std::string& name) {
  if (!m_solved) SetFingerCursor(name);
}

// A die without faces has no next face: its click is ignored.
void HcL5_2Dices::OnClick() {
  if (m_solved || !IsPrimaryButtonPressed()) return;
  const int index = FindDieUnderCursor();
  if (index < 0 || m_dice[index].m_faces.empty()) return;
  DieRecord& die = m_dice[index];
  die.ShowFace(NextDieFace(die.m_face, static_cast<int>(die.m_faces.size())));
  if (FindFirstWrongDie() != -1) return;
  m_solved = true;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  HideAllFaces();
}

bool HcL5_2Dices::TryHint() {
  if (m_solved) return false;
  const int index = FindFirstWrongDie();
  cGameObject* shape = index >= 0 ? m_dice[index].m_clickShape : nullptr;
  if (!shape) return false;
  ShowPuzzleHintAt(shape);
  return true;
}

void HcL5_2Dices::GetState(std::string& state) {
  state.clear();
  if (!m_started) return;
  if (m_solved) {
    state = "v";
    return;
  }
  for (const DieRecord& die : m_dice) state += (state.empty() ? "" : " ") + IntToString(die.m_face);
}

void HcL5_2Dices::SetState(const std::string& state) {
  if (!m_started) return;
  if (state == "v") {
    m_solved = true;
    HideAllFaces();
    return;
  }
  std::vector<std::string> pieces;
  SplitString(state, " ", pieces);
  for (size_t i = 0; i < m_dice.size(); ++i) m_dice[i].ShowFace(i < pieces.size() ? ParseInt(pieces[i]) : 0);
  m_solved = FindFirstWrongDie() == -1;
}
