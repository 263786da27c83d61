/*
 * Lets the player exchange objects of equal code length until each row's joined codes read as they
 * did at construction. m_cells keeps one entry per object at a fixed index, while m_rows holds
 * those indices in their present order and is what the row strings are built from. The lever only
 * sets m_checking and starts "boom_1"; Update does the rest, first lighting the matching positions
 * and starting "boom_2", then either fading the lights or winning. Swaps and changes of look
 * change the data at once and leave the visible motion to m_animators.
 */
#include "minigame/MinigameL2_1Needles.h"

#include <map>
#include <utility>

#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

// A fixed seed gives the same draws, so the same cells always start from the same scrambled
// arrangement.
constexpr uint32_t kNeedleScrambleSeed = 1;
constexpr int kNeedleScrambleSwaps = 20;
// An animated swap carries the two objects at these depths, one before the
// other, and leaves both at the resting depth.
constexpr float kNeedleFirstDepth = -200.0f;
constexpr float kNeedleSecondDepth = -250.0f;
constexpr float kNeedleRestDepth = -61.0f;
// Puts the return to the resting depth in a key just after the end of the move, so it looks like a
// jump. With a swap time of 0.5 the keys lie at 0, 0.5 and 0.5001.
constexpr float kNeedleDrop = 0.0001f;
const char* const kNeedleLooks[3] = {"bar", "bar_light", "bar_l"};

// The matrix is a copy whose translation alone is replaced, so the object keeps its own rotation
// and scale.
cMatrix4 NeedleMatrixAt(cMatrix4 matrix, float x, float y, float z) {
  matrix.SetTranslationRow(cVector3(x, y, z));
  return matrix;
}

}  // namespace

MinigameL2_1Needles::MinigameL2_1Needles(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  // A count of zero or less leaves every container empty, and the loop below does not run.
  const int rowCount = ParseInt(GetMinigameParam(kId, "row_count"));
  if (rowCount > 0) {
    m_lights.resize(size_t(rowCount));
    m_rows.resize(size_t(rowCount));
  }
  for (int r = 1; r <= rowCount; ++r) {
    std::vector<std::string> codes;
    SplitString(GetMinigameParam(kId, "row_" + IntToString(r)), "|", codes);
    std::vector<cGameObject*> objects;
    CollectNumberedDescendants(objects, "object_" + IntToString(r) + "_", 1);
    std::vector<int>& row = m_rows[size_t(r - 1)];
    for (size_t k = 0; k < objects.size(); ++k) {
      NeedleCell cell;
      // The objects found decide how many cells there are. Three objects with the codes "xo|x"
      // give "xo", "x" and an empty code, which adds nothing to the row string; surplus codes are
      // ignored.
      cell.m_code = k < codes.size() ? codes[k] : std::string();
      cell.m_row = r - 1;
      cell.m_position = int(row.size());
      cell.m_object = objects[k];
      for (int look = 0; look < 3; ++look) cell.m_looks[look] = objects[k]->FindChildRecursive(kNeedleLooks[look]);
      // The two highlight looks start transparent, which agrees with the initial state kPlain; the
      // first change of state fades from there.
      for (int look = 1; look < 3; ++look)
        if (cell.m_looks[look]) cell.m_looks[look]->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
      // The index is taken before the push, so it is the one the new cell will have. Indices stay
      // valid while m_cells grows, where pointers would not.
      row.push_back(int(m_cells.size()));
      m_cells.push_back(cell);
    }
    std::vector<cGameObject*>& lights = m_lights[size_t(r - 1)];
    CollectNumberedDescendants(lights, "mark_" + IntToString(r) + "_", 1);
    for (cGameObject* light : lights) light->SetVisible(false);
  }
  // Has to be read before Scramble, or the scrambled order would become the solution.
  m_targets = BuildRowStrings();
  m_lever = FindChildRecursive("click");
  Scramble();

  BindMinigameSound(m_selectFirstSound, kId, "select_first");
  BindMinigameSound(m_exchangeSound, kId, "exchange");
  BindMinigameSound(m_leverWrongSound, kId, "lever_wrong");
  BindMinigameSound(m_leverRightSound, kId, "lever_right");
  m_swapTime = ParseFloat(GetMinigameParam(kId, "swap_time"));
  m_fadeTime = ParseFloat(GetMinigameParam(kId, "fade_time"));
}

MinigameL2_1Needles::~MinigameL2_1Needles() = default;

void MinigameL2_1Needles::Scramble() {
  // A cell is exchanged only within its group (its code length). A first
  // cell alone in its group is drawn again, so the partner search ends; with
  // no group of two there is nothing to scramble.
  std::map<size_t, int> groups;
  // Counts cells by code length: codes of lengths 2, 2 and 3 give one group of two and one lone
  // cell that is never moved.
  for (const NeedleCell& cell : m_cells) ++groups[cell.m_code.size()];
  bool anyPair = false;
  for (const auto& group : groups) anyPair = anyPair || group.second >= 2;
  if (!anyPair) return;

  SeedRandom(kNeedleScrambleSeed);
  const int n = int(m_cells.size());
  for (int swap = 0; swap < kNeedleScrambleSwaps; ++swap) {
    int a = Random() % n;
    while (groups[m_cells[size_t(a)].m_code.size()] < 2) a = Random() % n;
    int b = Random() % n;
    while (b == a || m_cells[size_t(b)].m_code.size() != m_cells[size_t(a)].m_code.size()) b = Random() % n;
    SwapCells(a, b, true);
  }
  SeedRandom();
}

bool MinigameL2_1Needles::IsLeverAnimating() {
  return IsAnimationPlaying(this, "boom_1") || IsAnimationPlaying(this, "boom_2");
}

// The update with zero time evaluates the first key within this call, so the object need not wait
// for the next frame. Update later drives the animator and drops it once it stops playing.
void MinigameL2_1Needles::StartAnimator(cKeyFrameAnimator animator) {
  animator.m_time = 0.0f;
  animator.m_playing = true;
  animator.Update(0.0f);
  m_animators.push_back(std::move(animator));
}

void MinigameL2_1Needles::SwapCells(int a, int b, bool immediate) {
  NeedleCell& first = m_cells[size_t(a)];
  NeedleCell& second = m_cells[size_t(b)];
  cTransform& firstTransform = first.m_object->GetTransform();
  cTransform& secondTransform = second.m_object->GetTransform();
  // Both positions are read before either object moves; otherwise the second would be sent to a
  // place already overwritten.
  const cVector3 at = firstTransform.m_local.GetTranslation();
  const cVector3 other = secondTransform.m_local.GetTranslation();
  if (immediate) {
    SetObjectLocalTranslation(first.m_object, other);
    SetObjectLocalTranslation(second.m_object, at);
  } else {
    // Each object moves with its own matrix, so only the places are exchanged, not rotation or
    // scale.
    const cMatrix4 firstOwn = firstTransform.m_local;
    const cMatrix4 secondOwn = secondTransform.m_local;
    cKeyFrameAnimator firstMove(first.m_object);
    firstMove.m_keys = {{0.0f, NeedleMatrixAt(firstOwn, at.x, at.y, kNeedleFirstDepth)},
                        {m_swapTime, NeedleMatrixAt(firstOwn, other.x, other.y, kNeedleFirstDepth)},
                        {m_swapTime + kNeedleDrop, NeedleMatrixAt(firstOwn, other.x, other.y, kNeedleRestDepth)}};
    cKeyFrameAnimator secondMove(second.m_object);
    secondMove.m_keys = {{0.0f, NeedleMatrixAt(secondOwn, other.x, other.y, kNeedleSecondDepth)},
                         {m_swapTime, NeedleMatrixAt(secondOwn, at.x, at.y, kNeedleSecondDepth)},
                         {m_swapTime + kNeedleDrop, NeedleMatrixAt(secondOwn, at.x, at.y, kNeedleRestDepth)}};
    StartAnimator(std::move(firstMove));
    StartAnimator(std::move(secondMove));
    m_selected = -1;
    PlayPuzzleSound(m_exchangeSound);
  }
  // Keeps the rule that m_rows[cell.m_row][cell.m_position] is the cell's own index. If cell 4
  // sits at row 0, position 1 and cell 9 at row 2, position 0, then m_rows[0][1] becomes 9 and
  // m_rows[2][0] becomes 4, and the two cells trade their row and position to match. This happens
  // at once, even while the objects are still travelling.
  std::swap(m_rows[size_t(first.m_row)][size_t(first.m_position)],
            m_rows[size_t(second.m_row)][size_t(second.m_position)]);
  std::swap(first.m_row, second.m_row);
  std::swap(first.m_position, second.m_position);
}

void MinigameL2_1Needles::CrossFade(cGameObject* incoming, cGameObject* outgoing) {
  const cMatrix4 unused;
  cKeyFrameAnimator in(incoming);
  in.m_transformMode = cKeyFrameAnimator::kTransformNone;
  in.m_colorMode = cKeyFrameAnimator::kColorSet;
  // Starting from the present colour instead of a fixed one lets a fade begin smoothly from
  // wherever an earlier one had got to. The matrix in each key is only a filler, since the
  // transform mode is none.
  in.m_keys = {{0.0f, unused, incoming->GetTransform().m_effectiveColor},
               {m_fadeTime, unused, cColorRGBA{1.0f, 1.0f, 1.0f, 1.0f}}};
  cKeyFrameAnimator out(outgoing);
  out.m_transformMode = cKeyFrameAnimator::kTransformNone;
  out.m_colorMode = cKeyFrameAnimator::kColorSet;
  out.m_keys = {{0.0f, unused, outgoing->GetTransform().m_effectiveColor},
                {m_fadeTime, unused, cColorRGBA{1.0f, 1.0f, 1.0f, 0.0f}}};
  StartAnimator(std::move(in));
  StartAnimator(std::move(out));
}

void MinigameL2_1Needles::SetCellState(NeedleCell& cell, int state) {
  if (state == cell.m_state) return;
  cGameObject* incoming = cell.m_looks[state];
  cGameObject* outgoing = cell.m_looks[cell.m_state];
  // The plain bar is made opaque at once, so the highlight fades away over a solid bar. The
  // effective colour must be refreshed here because CrossFade reads it for its first key.
  if (state == NeedleCell::kPlain && incoming) {
    cTransform& transform = incoming->GetTransform();
    transform.SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    bool force = false;
    transform.UpdateEffectiveColor(force);
  }
  // With either look absent there is no fade, but the state still changes.
  if (incoming && outgoing && incoming != outgoing) CrossFade(incoming, outgoing);
  cell.m_state = state;
}

// All new states are worked out before any is applied, so a cell changes look at most once per
// call. With code lengths 2, 2 and 3, index 0 gives selected, candidate and plain; -1 makes every
// cell plain.
void MinigameL2_1Needles::SelectCell(int index) {
  std::vector<int> states(m_cells.size(), NeedleCell::kPlain);
  m_selected = index;
  if (index >= 0 && size_t(index) < m_cells.size()) {
    const size_t length = m_cells[size_t(index)].m_code.size();
    for (size_t i = 0; i < m_cells.size(); ++i)
      if (m_cells[i].m_code.size() == length) states[i] = NeedleCell::kCandidate;
    // Comes after the loop, which has marked the chosen cell as a candidate too.
    states[size_t(index)] = NeedleCell::kSelected;
  }
  for (size_t i = 0; i < m_cells.size(); ++i) SetCellState(m_cells[i], states[i]);
}

std::vector<std::string> MinigameL2_1Needles::BuildRowStrings() const {
  std::vector<std::string> strings;
  for (const std::vector<int>& row : m_rows) {
    std::string text;
    for (int index : row) text += m_cells[size_t(index)].m_code;
    strings.push_back(text);
  }
  return strings;
}

// Only the joined text is compared, so two objects with the same code may trade places and the row
// still matches.
bool MinigameL2_1Needles::AllRowsMatch() const { return BuildRowStrings() == m_targets; }

bool MinigameL2_1Needles::OnInput() {
  std::string cursor = "cursor";
  if (!m_solved) {
    const bool click = IsPrimaryButtonPressed();
    for (size_t i = 0; i < m_cells.size(); ++i) {
      // Hits are tested on the plain bar whatever look is showing, and the first cell found in
      // index order takes the cursor and the click.
      cGameObject* bar = m_cells[i].m_looks[NeedleCell::kPlain];
      if (!bar || !IsMouseOverShape(bar)) continue;
      cursor = "finger";
      if (click && !IsAnimationPlaying(this, "boom_1")) {
        const int hovered = int(i);
        // A click on a cell of another code length starts a new selection instead of a swap.
        if (m_selected < 0 || m_cells[size_t(m_selected)].m_code.size() != m_cells[i].m_code.size()) {
          SelectCell(hovered);
          // A swap also waits for "boom_2" to end, although selecting is allowed during it.
          PlayPuzzleSound(m_selectFirstSound);
        } else if (hovered != m_selected && !IsLeverAnimating()) {
          SwapCells(m_selected, hovered, false);
          SelectCell(-1);
        } else if (hovered == m_selected) {
          SelectCell(-1);
        }
      }
      break;
    }
    if (m_lever && IsMouseOverShape(m_lever)) {
      cursor = "finger";
      if (click && !IsLeverAnimating()) {
        SelectCell(-1);
        m_checking = true;
        PlayAnimation(this, "boom_1");
        // The sound is chosen now, before the lights show the result. The two cannot disagree,
        // because clicks on cells are ignored while "boom_1" plays.
        PlayPuzzleSound(AllRowsMatch() ? m_leverRightSound : m_leverWrongSound);
      }
    }
  }
  SetCursor(cursor);
  return false;
}

void MinigameL2_1Needles::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_solved) {
    // The lit lights stay lit; swaps still moving stay where they are.
    if (!IsLeverAnimating()) Win();
    return;
  }
  for (auto it = m_animators.begin(); it != m_animators.end();) {
    it->Update(dt);
    it = it->m_playing ? std::next(it) : m_animators.erase(it);
  }
  if (m_checking && !IsLeverAnimating()) {
    m_checking = false;
    const std::vector<std::string> strings = BuildRowStrings();
    for (size_t r = 0; r < m_lights.size(); ++r) {
      const std::string& now = strings[r];
      const std::string& target = m_targets[r];
      for (size_t j = 0; j < now.size() && j < m_lights[r].size(); ++j) {
        cGameObject* light = m_lights[r][j];
        // With "xox" now and "xxo" as the target, only light 0 comes on: position 1 has no "x" now
        // and position 2 wants none.
        light->SetVisible(now[j] == 'x' && j < target.size() && target[j] == 'x');
        // Starting the clip and stopping it at once leaves it ready for ResumeAnimation, which
        // lets the light fade after "boom_2".
        PlayAnimation(light, "hide_green");
        StopAnimation(light, "hide_green");
      }
    }
    m_showingResult = true;
    PlayAnimation(this, "boom_2");
    // Once this is set, later updates take the early branch at the top, so the fading below is not
    // reached again and Win follows when the lever rests.
    m_solved = AllRowsMatch();
  }
  if (m_showingResult && !IsLeverAnimating()) {
    m_showingResult = false;
    for (const std::vector<cGameObject*>& lights : m_lights)
      for (cGameObject* light : lights)
        if (light->IsVisible()) ResumeAnimation(light, "hide_green");
  }
}

std::string MinigameL2_1Needles::DescribeState() const {
  std::string rows;
  for (const std::string& text : BuildRowStrings()) rows += (rows.empty() ? "" : ",") + text;
  return cMinigameBase::DescribeState() + " sel=" + IntToString(m_selected) + " rows=" + rows +
         " solved=" + (m_solved ? "1" : "0");
}
