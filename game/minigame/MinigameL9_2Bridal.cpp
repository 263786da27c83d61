/*
 * Plays a turn-based grid puzzle in which figures walk to finish cells past enemies that each
 * watch a 2 by 2 block. The constructor reads the grid from a layout resource and measures the
 * cell boxes from the anchor object, so hit tests, walking and enemy placement share one geometry.
 * After a step, kMoving waits for the walk, turns the enemies and sends watched figures back;
 * kTurning waits for that to settle, and kWaiting takes the next click. Cell coordinates change at
 * once while the animations catch up, so the watch test does not depend on where a figure is
 * drawn.
 */
#include "minigame/MinigameL9_2Bridal.h"

#include <cmath>
#include <cstdlib>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "foundation/cRay.h"
#include "foundation/cXmlNode.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

// A step walks this many scene units a second.
constexpr float kBridalWalkSpeed = 300.0f;
// Sent back: fade out, jump, fade in.
constexpr float kBridalFadeOut = 0.25f;
constexpr float kBridalJump = 0.2501f;
constexpr float kBridalFadeBack = 0.5f;
// Cells are the anchor's size plus this margin; every third column and row
// from the anchor adds the gap.
constexpr float kBridalCellMargin = 2.0f;
constexpr float kBridalGap = 2.0f;
constexpr float kBridalOriginShiftX = -3.0f;
constexpr float kBridalVisibleAlpha = 0.0001f;

// The object's matrix in the space of `space` (one of its ancestors).
cMatrix4 MatrixInSpace(const cGameObject* object, const cGameObject* space) {
  // Parents are multiplied on the right, nearest first, and the given space itself is left out.
  cMatrix4 matrix = object->GetTransform().m_local;
  for (const cGameObject* parent = object->GetParent(); parent && parent != space; parent = parent->GetParent())
    matrix = matrix * parent->GetTransform().m_local;
  return matrix;
}

}  // namespace

// Directions 1 to 3 play move_0_1 to move_2_3, and the turn back to 0 plays move_3_4, so 4 stands
// for the pose of 0 after a full circle. m_direction changes at once, even without an object, so
// Watches answers for the new direction while the clip still runs.
void BridalEnemy::SetDirection(int direction, bool jump) {
  m_direction = direction;
  const int to = direction == 0 ? 4 : direction;
  const int from = direction == 0 ? 3 : direction - 1;
  const std::string clip = "move_" + std::to_string(from) + "_" + std::to_string(to);
  if (!m_object) return;
  PlayAnimation(m_object, clip);
  if (jump) SetAnimationToEnd(m_object, clip);
}

bool BridalEnemy::Watches(int column, int row) const {
  // Direction 0 looks right and up, then the block turns clockwise.
  const int firstColumn = m_direction <= 1 ? m_column : m_column - 1;
  // The enemy's own cell is always in the block. At column 4, row 4, direction 0 covers columns
  // 4-5 and rows 3-4, direction 1 columns 4-5 and rows 4-5, direction 2 columns 3-4 and rows 4-5,
  // direction 3 columns 3-4 and rows 3-4.
  const int firstRow = m_direction == 0 || m_direction == 3 ? m_row - 1 : m_row;
  return column >= firstColumn && column <= firstColumn + 1 && row >= firstRow && row <= firstRow + 1;
}

MinigameL9_2Bridal::MinigameL9_2Bridal(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  cSceneResource* scene = static_cast<cSceneResource*>(cResourceManager::FindScene(kId));
  const std::string prefix = kId;
  const cSceneNode* enemyTemplate = scene ? scene->FindNode(prefix + "/enemy") : nullptr;
  const cSceneNode* squareTemplate = scene ? scene->FindNode(prefix + "/light_square") : nullptr;

  int anchorColumn = 0, anchorRow = 0;
  // The order matters: the layout supplies the start cells for BindFigures, and PlaceCells must
  // have set the boxes before CreateEnemy centres an enemy in one.
  ReadLayout(anchorColumn, anchorRow);
  BindFigures();
  cGameObject* anchor = FindChildRecursive("anchor");
  if (squareTemplate) {
    for (int i = 0; i < kLightSquareCount; ++i) {
      cGameObject* square = GetSceneManager()->CreateObject(squareTemplate, this);
      if (!square) continue;
      square->SetVisible(false);
      m_lightSquares.push_back(square);
    }
  }
  if (anchor) {
    PlaceCells(anchor, anchorColumn, anchorRow);
    for (const BridalCell& cell : m_cells)
      if (cell.m_type >= '1' && cell.m_type <= '4') CreateEnemy(cell, enemyTemplate);
  }
  if (scene) cResourceManager::ReleaseResource(scene);

  m_button = FindChildRecursive("button");
  m_finalLight = FindChildRecursive("light_final");
  BindMinigameSound(m_selectSound, kId, "select");
  BindMinigameSound(m_moveSound, kId, "move");
  BindMinigameSound(m_deathSound, kId, "death");
  BindMinigameSound(m_figureDoneSound, kId, "figure_done");
  BindMinigameSound(m_finalBridalSound, kId, "final");
}

MinigameL9_2Bridal::~MinigameL9_2Bridal() = default;

// Makes a row of each child of the grid and a cell of each character but a space in its val. A
// child without val still uses up a row number. If no anchor cell is found, the caller's column 0,
// row 0 stand.
void MinigameL9_2Bridal::ReadLayout(int& anchorColumn, int& anchorRow) {
  cXmlResourceRef layout;
  layout.Assign(kId);
  const cXmlNode* grid = layout ? layout->GetRoot().FindChild("grid") : nullptr;
  if (!grid) return;
  int row = 0;
  for (const cXmlNode* line = grid->GetFirstChild(); line; line = line->GetNext(), ++row) {
    const cXmlNode* value = line->FindAttribute("val");
    if (!value) continue;
    int column = 0;
    for (char c : value->GetValue()) {
      if (c == ' ') continue;
      BridalCell cell;
      cell.m_column = column;
      cell.m_row = row;
      cell.m_type = c;
      if (c == 'a') {
        cell.m_type = 'o';
        anchorColumn = column;
        anchorRow = row;
      } else if (c == 's') {
        // No step can end on a start cell, as IsStepTarget takes only o and f; MoveFigure does not
        // look at the type and can still return a figure there.
        cell.m_type = 'x';
        BridalFigure figure;
        figure.m_startColumn = figure.m_column = column;
        figure.m_startRow = figure.m_row = row;
        m_figures.push_back(figure);
      }
      m_cells.push_back(cell);
      ++column;
    }
  }
}

// Starts are listed in reading order, so the first gets the bride and the last the fiance. If a
// needed object is missing the list is emptied, which leaves nothing to select or move.
void MinigameL9_2Bridal::BindFigures() {
  if (m_figures.empty()) return;
  BridalFigure& bride = m_figures.front();
  bride.m_object = FindChildRecursive("bride");
  bride.m_finish = FindChildRecursive("bride_finish");
  if (m_figures.size() >= 2) {
    BridalFigure& fiance = m_figures.back();
    fiance.m_object = FindChildRecursive("fiance");
    fiance.m_finish = FindChildRecursive("fiance_finish");
  }
  if (!bride.m_object || (m_figures.size() >= 2 && !m_figures.back().m_object)) {
    WarnMissingMinigameObject(GetName(), bride.m_object ? "fiance" : "bride");
    m_figures.clear();
    return;
  }
  // Only the first and the last start have a figure: those between stay
  // out of play from the start.
  if (m_figures.size() > 2) {
    DK_WARNING("Minigame \"%s\": %zu start cells; only the first and the last have figures", GetName().c_str(),
               m_figures.size());
    // m_done keeps such a figure out of selection, watch tests and resets and counts it as home;
    // m_finished keeps kMoving from playing a finish for it.
    for (size_t i = 1; i + 1 < m_figures.size(); ++i) m_figures[i].m_done = m_figures[i].m_finished = true;
  }
  for (BridalFigure& figure : m_figures) {
    figure.m_light = figure.m_object ? figure.m_object->FindChildRecursive("light") : nullptr;
    if (figure.m_light) figure.m_light->SetVisible(false);
  }
}

// Lays a box around each cell in this object's space. Row numbers grow downward and y upward,
// hence the reversed dr. With an anchor 60 wide the step is 62, and the cell four columns to the
// right lies 4 * 62 + 2 = 250 from the anchor cell.
void MinigameL9_2Bridal::PlaceCells(cGameObject* anchor, int anchorColumn, int anchorRow) {
  const cMatrix4 matrix = MatrixInSpace(anchor, this);
  cBox3 bounds = anchor->GetTransform().m_localBounds;
  if (bounds.IsEmpty()) bounds = cBox3(cVector3(0.0f, 0.0f, 0.0f), cVector3(0.0f, 0.0f, 0.0f));
  bounds.Transform(matrix);
  const cVector3 size = bounds.max - bounds.min;
  const cVector3 step(size.x + kBridalCellMargin, size.y + kBridalCellMargin, size.z);
  const cVector3 at = matrix.GetTranslation();
  const cVector3 origin(at.x + kBridalOriginShiftX, at.y, at.z);
  for (BridalCell& cell : m_cells) {
    const int dc = cell.m_column - anchorColumn;
    const int dr = anchorRow - cell.m_row;
    // Integer division rounds toward zero: offsets -2 to 2 add no gap, 3 to 5 add one, -3 to -5
    // take one off.
    cell.m_box.min = cVector3(origin.x - step.x / 2.0f + float(dc) * step.x + kBridalGap * float(dc / 3),
                              origin.y - step.y / 2.0f + float(dr) * step.y + kBridalGap * float(dr / 3),
                              origin.z - step.z / 2.0f);
    cell.m_box.max = cell.m_box.min + step;
  }
}

void MinigameL9_2Bridal::CreateEnemy(const BridalCell& cell, const cSceneNode* enemyTemplate) {
  if (!enemyTemplate) return;
  BridalEnemy enemy;
  enemy.m_object = GetSceneManager()->CreateObject(enemyTemplate, this);
  enemy.m_column = cell.m_column;
  enemy.m_row = cell.m_row;
  // Types 1 to 4 give directions 0 to 3. The jump shows the starting pose without a visible turn.
  enemy.SetDirection(cell.m_type - '1', true);
  enemy.m_firstDirection = enemy.m_direction;
  if (enemy.m_object) {
    const cVector3 centre = cell.m_box.Center();
    const cVector3 at = enemy.m_object->GetTransform().m_local.GetTranslation();
    SetObjectLocalTranslation(enemy.m_object, cVector3(centre.x, centre.y, at.z));
  }
  m_enemies.push_back(enemy);
}

const BridalCell* MinigameL9_2Bridal::FindCell(int column, int row) const {
  for (const BridalCell& cell : m_cells)
    if (cell.m_column == column && cell.m_row == row) return &cell;
  return nullptr;
}

int MinigameL9_2Bridal::FindCellUnderPointer() {
  const cRay ray = GetLocalPickRay();
  for (size_t i = 0; i < m_cells.size(); ++i)
    if (!m_cells[i].m_box.IsEmpty() && m_cells[i].m_box.IntersectRay(ray)) return int(i);
  return -1;
}

void MinigameL9_2Bridal::HideLightSquares() {
  for (cGameObject* square : m_lightSquares) square->SetVisible(false);
}

bool MinigameL9_2Bridal::IsCellWatched(int column, int row) const {
  for (const BridalEnemy& enemy : m_enemies)
    if (enemy.Watches(column, row)) return true;
  return false;
}

// Allows the eight neighbours, diagonals included. Watching is judged by where the enemies look
// now; they turn after the step, so a figure can still be caught on a cell that was allowed.
bool MinigameL9_2Bridal::IsStepTarget(const BridalCell& cell, const BridalFigure& figure) const {
  if (cell.m_type != 'o' && cell.m_type != 'f') return false;
  if (cell.m_column == figure.m_column && cell.m_row == figure.m_row) return false;
  if (std::abs(cell.m_column - figure.m_column) > 1 || std::abs(cell.m_row - figure.m_row) > 1) return false;
  return !IsCellWatched(cell.m_column, cell.m_row);
}

// Hands out the squares in cell order and hides the rest, or all of them when nothing is selected.
// Targets beyond the number of squares stay unlit but can be clicked, because OnInput asks
// IsStepTarget itself.
void MinigameL9_2Bridal::ShowMoveTargets() {
  size_t shown = 0;
  if (m_selected >= 0 && size_t(m_selected) < m_figures.size()) {
    const BridalFigure& figure = m_figures[size_t(m_selected)];
    for (const BridalCell& cell : m_cells) {
      if (shown >= m_lightSquares.size()) break;
      if (!IsStepTarget(cell, figure)) continue;
      cGameObject* square = m_lightSquares[shown++];
      SetObjectLocalTranslation(square, cell.m_box.Center());
      square->SetVisible(true);
    }
  }
  for (; shown < m_lightSquares.size(); ++shown) m_lightSquares[shown]->SetVisible(false);
}

// Changes the figure's cell at once and lets the animator show it, as a walk or as a fade out and
// in. A bad index, an unknown cell or the cell it already stands on changes nothing, not even the
// state. Otherwise the state becomes kMoving, so a caller that needs another state must set it
// afterwards.
void MinigameL9_2Bridal::MoveFigure(int index, int column, int row, bool fade) {
  if (index < 0 || size_t(index) >= m_figures.size()) return;
  BridalFigure& figure = m_figures[size_t(index)];
  if (figure.m_column == column && figure.m_row == row) return;
  const BridalCell* cell = FindCell(column, row);
  if (!cell) return;
  if (figure.m_object) {
    const cMatrix4 current = figure.m_object->GetTransform().m_local;
    const cVector3 from = current.GetTranslation();
    const cVector3 centre = cell->m_box.Center();
    cMatrix4 target = current;
    target.SetTranslationRow(cVector3(centre.x, centre.y, from.z));
    cKeyFrameAnimator& animator = figure.m_animator;
    animator.Clear();
    animator.m_target = figure.m_object;
    const cColorRGBA opaque{1.0f, 1.0f, 1.0f, 1.0f};
    if (!fade) {
      const float distance = std::sqrt((centre.x - from.x) * (centre.x - from.x) + (centre.y - from.y) * (centre.y - from.y));
      // The walking time follows the distance: 60 units take 60 / 300 = 0.2 s.
      animator.m_keys = {{0.0f, current, opaque}, {distance / kBridalWalkSpeed, target, opaque}};
    } else {
      const cColorRGBA clear{1.0f, 1.0f, 1.0f, 0.0f};
      animator.m_colorMode = cKeyFrameAnimator::kColorSet;
      animator.m_keys = {{0.0f, current, opaque},
                         {kBridalFadeOut, current, clear},
                         {kBridalJump, target, clear},
                         {kBridalFadeBack, target, opaque}};
    }
    animator.m_time = 0.0f;
    animator.m_playing = true;
    animator.Update(0.0f);
  }
  figure.m_column = column;
  figure.m_row = row;
  if (cell->m_type == 'f') {
    figure.m_done = true;
    m_selected = -1;
  }
  m_state = kMoving;
}

void MinigameL9_2Bridal::ResetFigures() {
  for (size_t i = 0; i < m_figures.size(); ++i)
    if (!m_figures[i].m_done) MoveFigure(int(i), m_figures[i].m_startColumn, m_figures[i].m_startRow, true);
  HideLightSquares();
  // Has to follow the moves, which set kMoving: that state would turn the enemies one step on
  // instead of back to their first directions.
  m_state = kResetting;
}

bool MinigameL9_2Bridal::OnInput() {
  // Outside kWaiting the cursor still reacts, but clicks do nothing.
  const bool clicked = IsPrimaryButtonPressed() && m_state == kWaiting;
  std::string cursor = "cursor";
  const int i = FindCellUnderPointer();
  if (i < 0) {
    if (m_button && IsMouseOverShape(m_button)) {
      cursor = "finger";
      if (clicked) {
        PlayAnimation(this, "click");
        ResetFigures();
      }
    }
  } else {
    const BridalCell& cell = m_cells[size_t(i)];
    for (size_t f = 0; f < m_figures.size(); ++f) {
      BridalFigure& figure = m_figures[f];
      if (figure.m_done || int(f) == m_selected || figure.m_column != cell.m_column || figure.m_row != cell.m_row)
        continue;
      cursor = "finger";
      if (!clicked) continue;
      if (m_selected >= 0 && m_figures[size_t(m_selected)].m_light)
        m_figures[size_t(m_selected)].m_light->SetVisible(false);
      // Clicking another figure only switches the selection: the step test below then sees that
      // figure's own cell and refuses it, so one click does not also move.
      m_selected = int(f);
      PlayPuzzleSound(m_selectSound);
      if (figure.m_light) figure.m_light->SetVisible(true);
      ShowMoveTargets();
    }
    if (m_selected >= 0 && IsStepTarget(cell, m_figures[size_t(m_selected)])) {
      cursor = "finger";
      if (clicked) {
        HideLightSquares();
        MoveFigure(m_selected, cell.m_column, cell.m_row, false);
        PlayPuzzleSound(m_moveSound);
      }
    }
  }
  SetCursor(cursor);
  return false;
}

void MinigameL9_2Bridal::Update(float dt) {
  cMinigameBase::Update(dt);
  // Gathers the figures and the final light, which must come to rest before a state moves on;
  // enemies are checked separately in kTurning and kResetting.
  bool busy = IsObjectBusy(m_finalLight);
  for (BridalFigure& figure : m_figures) {
    figure.m_animator.Update(dt);
    busy = busy || figure.m_animator.m_playing || IsObjectBusy(figure.m_object) || IsObjectBusy(figure.m_finish);
  }
  switch (m_state) {
    case kMoving: {
      if (busy) break;
      bool playing = false;
      for (BridalFigure& figure : m_figures) {
        if (!figure.m_done || figure.m_finished || !figure.m_object ||
            !(figure.m_object->GetTransform().GetAlpha() > kBridalVisibleAlpha))
          continue;
        figure.m_finished = true;
        PlayAnimation(figure.m_object, "finish");
        PlayAnimation(figure.m_finish, "finish");
        PlayPuzzleSound(m_figureDoneSound);
        // MoveFigure cleared the selection on the finish cell, so it passes to the first figure
        // still in play.
        for (size_t f = 0; f < m_figures.size(); ++f) {
          if (m_figures[f].m_done) continue;
          m_selected = int(f);
          if (m_figures[f].m_light) m_figures[f].m_light->SetVisible(true);
          break;
        }
      }
      for (const BridalFigure& figure : m_figures) playing = playing || !figure.m_done;
      if (playing) {
        // The enemies turn first, so the test below uses their new directions although the clips
        // have only begun.
        for (BridalEnemy& enemy : m_enemies) enemy.SetDirection((enemy.m_direction + 1) % 4, false);
        for (size_t f = 0; f < m_figures.size(); ++f) {
          BridalFigure& figure = m_figures[f];
          if (figure.m_done || !IsCellWatched(figure.m_column, figure.m_row)) continue;
          PlayPuzzleSound(m_deathSound);
          MoveFigure(int(f), figure.m_startColumn, figure.m_startRow, true);
        }
        // Overwrites the kMoving set by MoveFigure; left at that, the enemies would turn again
        // after the fade.
        m_state = kTurning;
      } else {
        PlayPuzzleSound(m_finalBridalSound);
        m_state = kHome;
        PlayAnimation(m_finalLight, "finish");
      }
      break;
    }
    case kTurning: {
      bool turning = false;
      for (const BridalEnemy& enemy : m_enemies) turning = turning || IsObjectBusy(enemy.m_object);
      if (!turning && !busy) {
        ShowMoveTargets();
        m_state = kWaiting;
      }
      break;
    }
    case kResetting:
      // Each enemy keeps turning the same way, one quarter per clip, until it has its first
      // direction again: from 2 back to 1 it passes 3 and 0, three turns. The state holds until
      // all of them and the fades are at rest.
      for (BridalEnemy& enemy : m_enemies) {
        if (IsObjectBusy(enemy.m_object)) {
          busy = true;
        } else if (enemy.m_direction != enemy.m_firstDirection) {
          enemy.SetDirection((enemy.m_direction + 1) % 4, false);
          busy = true;
        }
      }
      if (!busy) {
        ShowMoveTargets();
        m_state = kWaiting;
      }
      break;
    case kHome:
      // The wait lets the finish clips of the figures and the light play out before Win.
      if (!busy) {
        m_state = kDone;
        Win();
      }
      break;
    case kSkipped:
      if (!busy) {
        m_state = kDone;
        Skip();
      }
      break;
    default:
      break;
  }
}

// Accepted in every state but kDone. Clicks need kWaiting, so from here no move can start, and
// Update ends in Skip once the figures and the final light are at rest.
void MinigameL9_2Bridal::FinishNow() {
  if (m_state == kDone) return;
  HideLightSquares();
  PlayAnimation(this, "finish");
  PlayPuzzleSound(m_finalBridalSound);
  m_state = kSkipped;
}

// A figure at column 3, row 4 and one home at column 5, row 6 give figs=3,4;5,6,d. Directions are
// single digits from 0 to 3, so they need no separator.
std::string MinigameL9_2Bridal::DescribeState() const {
  std::string figures;
  for (const BridalFigure& figure : m_figures) {
    if (!figures.empty()) figures += ';';
    figures += std::to_string(figure.m_column) + "," + std::to_string(figure.m_row) + (figure.m_done ? ",d" : "");
  }
  std::string directions;
  for (const BridalEnemy& enemy : m_enemies) directions += std::to_string(enemy.m_direction);
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " sel=" + (m_selected < 0 ? std::string("-") : std::to_string(m_selected)) + " figs=" + figures +
         " dirs=" + directions;
}
