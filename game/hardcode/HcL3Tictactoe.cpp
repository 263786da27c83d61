/*
 * Plays noughts and crosses against the player, who has the crosses, while the game lays the
 * opening nought. OnClick places a cross and hands over to Update, which waits, answers and either
 * gives the turn back or ends the match and clears the board for another. A win by the player
 * raises the event and stops play. m_state says whose turn it is, and m_timer serves both the
 * pause before the game's move and the one after a match. The cells must be gathered before
 * LoadState, as the restored signs are placed on them.
 */
#include "hardcode/HcL3Tictactoe.h"

#include <algorithm>

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kSignsScene = "location_3_1_table_noughts_crosses";
constexpr const char* kAttemptsVariable = "global.tictactoe_count_attempts";
constexpr float kGameMoveDelay = 0.5f;
constexpr float kMatchOverDelay = 1.5f;
constexpr float kAttemptsToNoBlock = 5.0f;

// The lines in the order the game looks for them, with the dash that marks
// each and the cell the dash is placed at.
struct sTictactoeLine {
  int cells[3];
  int dash;  // index into the dashes: 0 "dash_1" (columns), 1 rows, 2 and 3 diagonals
};
// The first cell of each line matters, since the dash is moved there. One dash serves all three
// rows and another all three columns.
constexpr sTictactoeLine kTictactoeLines[] = {
    {{0, 1, 2}, 1}, {{3, 4, 5}, 1}, {{6, 7, 8}, 1}, {{0, 3, 6}, 0},
    {{1, 4, 7}, 0}, {{2, 5, 8}, 0}, {{0, 4, 8}, 2}, {{2, 4, 6}, 3},
};

// Hands out the profile's own string, so assigning to the result changes the profile. Without a
// profile the scratch string is emptied at each call and nothing is remembered.
std::string& TictactoeAttempts() {
  static std::string scratch;
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile) return profile->GetVariable(kAttemptsVariable);
  scratch.clear();
  return scratch;
}

}  // namespace

void HcL3Tictactoe::OnLocationStart() {
  if (!m_gathered) GatherPieces();
  LoadState();
}

// A board of other than nine cells is not played.
void HcL3Tictactoe::GatherPieces() {
  m_cells.clear();
  m_lines.clear();
  if (cLocationForm* owner = GetOwner()) {
    for (int n = 1;; ++n) {
      TictactoeCell cell;
      cell.cell = owner->FindChildRecursive("cell_" + IntToString(n));
      cell.light = owner->FindChildRecursive("light_" + IntToString(n));
      // Numbering ends at the first number that lacks its cell or its light.
      if (!cell.cell || !cell.light) break;
      m_cells.push_back(cell);
    }
    owner->CollectNumberedDescendants(m_lines, "dash_", 1);
    for (cGameObject* line : m_lines) line->SetVisible(false);
  }
  if (m_cells.size() != kCellCount) m_cells.clear();
  // Set even when the board was rejected, so gathering is not tried again.
  m_gathered = true;
}

void HcL3Tictactoe::PlaceSign(int index, int owner) {
  // Takes in the -1 of a move that found no cell.
  if (index < 0 || index >= static_cast<int>(m_cells.size())) return;
  TictactoeCell& cell = m_cells[index];
  cell.owner = owner;
  // An empty owner gets no model and does not count as a sign.
  if (owner != kNought && owner != kCross) return;
  cModelRef scene;
  scene.SetByName(kSignsScene);
  const cSceneNode* root = scene ? scene->GetRootNode() : nullptr;
  const cSceneNode* node = root ? scene->FindNode(owner == kCross ? "crosses" : "noughts", root) : nullptr;
  // Created under the cell's parent, so the cell's local x and y fit the sign as they are. Its
  // depth stays its own.
  cell.sign = GetSceneManager()->CreateObject(node, cell.cell->GetParent());
  if (cell.sign) {
    const cMatrix4& at = cell.cell->GetTransform().m_local;
    cMatrix4& local = cell.sign->GetTransform().m_local;
    local.m[3][0] = at.m[3][0];
    local.m[3][1] = at.m[3][1];
    cell.sign->GetTransform().m_worldDirty = true;
  }
  // Counts owners, whether or not a model could be made.
  ++m_signCount;
}

int HcL3Tictactoe::FindCompletingCell(int owner) const {
  if (!IsBound()) return -1;
  for (const sTictactoeLine& line : kTictactoeLines) {
    int own = 0, empty = -1;
    for (int index : line.cells) {
      if (m_cells[index].owner == owner) ++own;
      if (m_cells[index].owner == kEmpty) empty = index;
    }
    // With crosses in 0 and 2 and nothing in 1 this returns 1. If the other side holds 1, no cell
    // was noted as empty and the search goes on to the next line.
    if (own == 2 && empty >= 0) return empty;
  }
  return -1;
}

bool HcL3Tictactoe::ShowWinLine(int owner) {
  if (!IsBound()) return false;
  for (const sTictactoeLine& line : kTictactoeLines) {
    if (!std::all_of(std::begin(line.cells), std::end(line.cells),
                     [&](int index) { return m_cells[index].owner == owner; }))
      continue;
    // The win counts even when there is no dash to show it.
    if (line.dash >= static_cast<int>(m_lines.size())) return true;
    cGameObject* dash = m_lines[line.dash];
    const cMatrix4& at = m_cells[line.cells[0]].cell->GetTransform().m_local;
    dash->GetTransform().m_local.m[3][0] = at.m[3][0];
    dash->GetTransform().m_local.m[3][1] = at.m[3][1];
    dash->GetTransform().m_worldDirty = true;
    dash->SetVisible(true);
    return true;
  }
  return false;
}

// Drawn at random among the nine until an empty one comes up; -1 when none
// is empty (drawing would never end).
int HcL3Tictactoe::DrawEmptyCell() const {
  if (std::none_of(m_cells.begin(), m_cells.end(), [](const TictactoeCell& c) { return c.owner == kEmpty; }))
    return -1;
  int index;
  // Needs the full nine cells, as the index is drawn from kCellCount.
  do index = Random() % kCellCount;
  while (m_cells[index].owner != kEmpty);
  return index;
}

// The chance to block falls by a fifth with every attempt; at none left
// the game never blocks.
int HcL3Tictactoe::ChooseGameCell(int owner) {
  if (!IsBound()) return -1;
  float chance = 1.0f;
  // Two attempts leave 1 - 2/5 = 0.6, five or more leave 0. Crosses keep the full chance of 1.
  if (owner == kNought) chance = 1.0f - Clamp(ParseInt(TictactoeAttempts()) / kAttemptsToNoBlock, 0.0f, 1.0f);
  int cell = FindCompletingCell(owner);
  if (cell >= 0) return cell;
  // The draw is made whatever the chance, so later random moves do not
  // depend on it; a chance of 0 never blocks, even on a draw of 0.
  const float draw = RandomUnit();
  if (chance > 0.0f && draw <= chance) {
    cell = FindCompletingCell(owner == kNought ? kCross : kNought);
    if (cell >= 0) return cell;
  }
  return DrawEmptyCell();
}

bool HcL3Tictactoe::IsMouseOver() {
  if (m_state != kPlayerTurn) return false;
  bool over = false;
  // No early exit: every cell is visited so that the light of the one the cursor left goes out.
  for (TictactoeCell& cell : m_cells) {
    const bool lit = cell.owner == kEmpty && IsMouseOverShape(cell.cell);
    cell.light->SetVisible(lit);
    over = over || lit;
  }
  return over;
}

void HcL3Tictactoe::OnClick() {
  if (m_state != kPlayerTurn || !IsPrimaryButtonPressed()) return;
  auto hit = std::find_if(m_cells.begin(), m_cells.end(),
                          [](const TictactoeCell& c) { return c.owner == kEmpty && IsMouseOverShape(c.cell); });
  if (hit == m_cells.end()) return;
  // IsMouseOver leaves the lights alone outside the player's turn, so this one has to be put out
  // here.
  hit->light->SetVisible(false);
  PlaceSign(static_cast<int>(hit - m_cells.begin()), kCross);
  if (ShowWinLine(kCross)) {
    m_state = kWon;
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("noughts_crosses_done");
    return;
  }
  m_state = kGameTurn;
  m_timer = kGameMoveDelay;
}

// No cell left for the game's sign ends the match as a full board does.
void HcL3Tictactoe::Update(float dt) {
  // The timer is counted down only in the game's turn, because the state is tested first.
  if (m_state == kGameTurn && (m_timer -= dt) <= 0.0f) {
    m_state = kPlayerTurn;
    const int cell = ChooseGameCell(kNought);
    PlaceSign(cell, kNought);
    // As the game opens, it also lays the ninth sign of a full match, so a full board is looked
    // for here and not in OnClick.
    if (ShowWinLine(kNought) || cell < 0 || m_signCount == static_cast<int>(m_cells.size())) {
      m_timer = kMatchOverDelay;
      m_state = kMatchOver;
      std::string& attempts = TictactoeAttempts();
      // Lost and drawn matches both count, and each makes the game block less often in the next.
      attempts = IntToString(ParseInt(attempts) + 1);
    }
  }
  // The match-over count runs in the frame that ended the match too.
  if (m_state == kMatchOver && (m_timer -= dt) <= 0.0f) {
    m_state = kPlayerTurn;
    ResetBoard();
  }
  cHardcodeLogic::Update(dt);
}

// Leaves m_signCount alone; ResetBoard and SetState zero it themselves.
void HcL3Tictactoe::ClearSigns() {
  for (TictactoeCell& cell : m_cells) {
    if (cell.sign) cell.sign->DeleteLater();
    cell.sign = nullptr;
    cell.owner = kEmpty;
  }
}

void HcL3Tictactoe::ResetBoard() {
  ClearSigns();
  for (cGameObject* line : m_lines) line->SetVisible(false);
  m_signCount = 0;
  // The board was just cleared, so a draw cannot hit a taken cell.
  if (IsBound()) PlaceSign(Random() % kCellCount, kNought);
}

// Suggests a winning cross first, then a cell that stops a nought line, then any empty cell.
bool HcL3Tictactoe::TryHint() {
  if (m_state != kPlayerTurn || !IsBound()) return false;
  int cell = FindCompletingCell(kCross);
  if (cell < 0) cell = FindCompletingCell(kNought);
  if (cell < 0) cell = DrawEmptyCell();
  if (cell < 0) return false;
  ShowPuzzleHintAt(m_cells[cell].cell);
  return true;
}

void HcL3Tictactoe::GetState(std::string& state) {
  state = IntToString(m_state) + ",";
  for (const TictactoeCell& cell : m_cells) state += IntToString(cell.owner) + ",";
  // Reading the state also takes the signs off the board and empties the cells, so a call in
  // mid-match is not free of effect.
  ClearSigns();
}

// Saved data: a state outside 0..3 or an owner outside 0..2 reads 0.
void HcL3Tictactoe::SetState(const std::string& state) {
  // With nothing saved the match begins here with the game's random nought.
  if (state.empty()) {
    if (IsBound()) PlaceSign(Random() % kCellCount, kNought);
    return;
  }
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  const int saved = ParseInt(pieces[0]);
  m_state = saved >= kPlayerTurn && saved <= kWon ? saved : kPlayerTurn;
  m_signCount = 0;
  // A restored game turn or finished match therefore moves on in the next Update.
  m_timer = 0;
  for (size_t k = 0; k + 1 < pieces.size() && k < m_cells.size(); ++k) {
    const int owner = ParseInt(pieces[k + 1]);
    PlaceSign(static_cast<int>(k), owner >= kEmpty && owner <= kCross ? owner : kEmpty);
  }
  // The cells decide a win whatever state was saved; the dash is shown again but the event is not
  // raised.
  if (ShowWinLine(kCross)) m_state = kWon;
}
