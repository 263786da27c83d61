/*
 * Drives a truck over a grid of nodes as a small state machine: an arrow click in OnInput calls
 * Turn, and Update then leads it through the turn clip, StartDrive, Arrive and a last step back to
 * waiting. StartDrive decides where the truck stops, and Arrive acts on what lies in front of it
 * there. m_layout keeps the fixed map, while m_cells is a working copy in which used fires and
 * hydrants become plain nodes until Restart copies the map again. m_truckAnimator serves both the
 * fade-in and the moves of the truck, and its m_playing flag ends the driving and stepping states.
 * OnInput takes arrows and restart only while waiting, so a click cannot change the position under
 * a running move.
 */
#include "minigame/MinigameL5_1FireTruck.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"

namespace {

// Row by row, 25 cells a row: 0 road, 1 wall, 2 hydrant, 3 fire, 4 node.
constexpr int kFireTruckLayout[MinigameL5_1FireTruck::kCells] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
    1, 2, 1, 4, 0, 2, 0, 4, 0, 4, 1, 4, 1, 1, 1, 4, 0, 4, 0, 4, 0, 2, 0, 4, 1,  //
    1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1,  //
    1, 3, 0, 3, 0, 4, 0, 4, 0, 4, 1, 3, 1, 1, 1, 4, 1, 4, 0, 3, 0, 2, 0, 4, 1,  //
    1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1,  //
    1, 4, 0, 4, 1, 1, 1, 4, 0, 4, 0, 2, 1, 1, 1, 4, 1, 4, 0, 4, 0, 4, 0, 2, 1,  //
    1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1,  //
    1, 2, 0, 4, 1, 1, 1, 2, 0, 4, 1, 1, 1, 4, 0, 4, 1, 3, 0, 4, 0, 4, 0, 4, 1,  //
    1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1,  //
    1, 3, 0, 4, 0, 3, 1, 4, 0, 3, 0, 4, 1, 4, 0, 3, 1, 4, 0, 4, 0, 4, 0, 4, 1,  //
    1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1,  //
    1, 1, 1, 1, 1, 4, 0, 4, 1, 1, 1, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 1, 1, 1,  //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  //
};

// The start has to be a node with odd row and column, because the truck moves two cells at a time
// and ReturnToStart reads the cell's point. Cell (1, 11) belongs to "point_1_6".
constexpr int kStartRow = 1;
constexpr int kStartColumn = 11;
// What the map needs of the scene.
constexpr size_t kFireNodes = 9;
// Both counts equal the cells of that kind in kFireTruckLayout, 9 with code 3 and 8 with code 2. A
// changed map needs them changed too, or the check in FindRequiredObjects lets a scene with too
// few objects through.
constexpr size_t kHydrantNodes = 8;
constexpr float kItemFadeIn = 0.5f;
constexpr float kItemFadeOut = 1.0f;
constexpr float kTruckFadeIn = 0.5f;
constexpr float kCrashPause = 1.0f;

bool IsNodeType(int type) { return type == MinigameL5_1FireTruck::kHydrant || type == MinigameL5_1FireTruck::kFire || type == MinigameL5_1FireTruck::kNode; }

// Gives the step of one cell, with at most one of the two values non-zero. Neighbouring nodes lie
// two cells apart, so callers use it once for the road between and doubled for the next node.
void RowColumnStep(int direction, int& rowStep, int& columnStep) {
  rowStep = direction == MinigameL5_1FireTruck::kUp ? -1 : direction == MinigameL5_1FireTruck::kDown ? 1 : 0;
  columnStep = direction == MinigameL5_1FireTruck::kLeft ? -1 : direction == MinigameL5_1FireTruck::kRight ? 1 : 0;
}

// The numbers are eDirection values, so the turn from down to right is "move_4_3".
std::string MoveClip(int from, int to) { return "move_" + std::to_string(from) + "_" + std::to_string(to); }

// Keeps the object's own z, so its depth order in the scene survives the move. A null place puts
// it at x = 0, y = 0.
void SetTranslationXY(cGameObject* object, const cGameObject* place) {
  cTransform& transform = object->GetTransform();
  cVector3 t = transform.m_local.GetTranslation();
  const cVector3 target = place ? place->GetTransform().m_local.GetTranslation() : cVector3(0.0f, 0.0f, 0.0f);
  t.x = target.x;
  t.y = target.y;
  transform.m_local.SetTranslationRow(t);
  transform.m_worldDirty = true;
}

// The clip shown at its last frame and left stopped there.
void SnapToClipEnd(cGameObject* object, const std::string& clip) {
  PoseAtClipEnd(object, clip);
  StopAnimation(object, clip);
}

}  // namespace

MinigameL5_1FireTruck::MinigameL5_1FireTruck(const std::string& name, cGameObject* parent)
    : cMinigameBase(name, parent) {
  m_restartButton = FindChildRecursive("button_restart");
  m_up = FindChildRecursive("up");
  m_down = FindChildRecursive("down");
  m_left = FindChildRecursive("left");
  m_right = FindChildRecursive("right");
  CollectNumberedDescendants(m_fires, "fire_", 1);
  CollectNumberedDescendants(m_hydrants, "hydrant_", 1);
  m_truck = FindChildRecursive("firetruck");
  m_water = FindChildRecursive("water");
  m_fireAnimators.resize(m_fires.size());
  m_hydrantAnimators.resize(m_hydrants.size());

  // Only node cells get a scene point, numbered by node and not by cell: the fire at row 3, column
  // 11 looks for "point_2_6", as 3 / 2 + 1 = 2 and 11 / 2 + 1 = 6.
  for (int i = 0; i < kCells; ++i) {
    m_layout[size_t(i)] = kFireTruckLayout[i];
    if (kFireTruckLayout[i] == kFire) ++m_fireNodes;
    if (!IsNodeType(kFireTruckLayout[i])) continue;
    const int row = i / kColumns;
    const int column = i % kColumns;
    m_cells[size_t(i)].point =
        FindChildRecursive("point_" + std::to_string(row / 2 + 1) + "_" + std::to_string(column / 2 + 1));
  }

  // The check reads what the lookups above stored, so it comes after them. Restart must not run on
  // a refused scene, since ReturnToStart uses m_truck without a null test.
  m_refused = !FindRequiredObjects();
  if (!m_refused) Restart();
}

MinigameL5_1FireTruck::~MinigameL5_1FireTruck() = default;

// Stops at the first object missing and names only that one. The lists are numbered from 1, so
// with 7 fires found the error names "fire_8".
bool MinigameL5_1FireTruck::FindRequiredObjects() {
  std::string missing;
  if (!m_truck) missing = "firetruck";
  for (int i = 0; missing.empty() && i < kCells; ++i) {
    if (IsNodeType(m_layout[size_t(i)]) && !m_cells[size_t(i)].point)
      missing = "point_" + std::to_string(i / kColumns / 2 + 1) + "_" + std::to_string(i % kColumns / 2 + 1);
  }
  if (missing.empty() && m_fires.size() < kFireNodes) missing = "fire_" + std::to_string(m_fires.size() + 1);
  if (missing.empty() && m_hydrants.size() < kHydrantNodes)
    missing = "hydrant_" + std::to_string(m_hydrants.size() + 1);
  if (!missing.empty()) {
    DK_ERROR("Minigame \"%s\": missing object \"%s\"", GetName().c_str(), missing.c_str());
    return false;
  }
  if (m_fires.size() > kFireNodes)
    DK_WARNING("Minigame \"%s\": %zu fires for %zu fire places; the others stay as they are", GetName().c_str(),
               m_fires.size(), kFireNodes);
  return true;
}

// Fires and hydrants are numbered in reading order of the map, which ties them to the scene's
// names: the fire at row 3, column 11 is the third one met, gets item 2 and shows "fire_3". Types
// come from m_layout because Arrive overwrites those in m_cells.
void MinigameL5_1FireTruck::Restart() {
  m_state = kWaiting;
  m_firesOut = 0;
  SetWater(true);
  ReturnToStart();
  int fire = 0;
  int hydrant = 0;
  for (int i = 0; i < kCells; ++i) {
    sCell& cell = m_cells[size_t(i)];
    cell.type = m_layout[size_t(i)];
    if (cell.type == kFire) {
      cell.item = fire++;
      PlaceGridItem(cell);
    } else if (cell.type == kHydrant) {
      cell.item = hydrant++;
      PlaceGridItem(cell);
    }
  }
}

// Also used after a crash, so it leaves the tank, the fires already out and the spent hydrants as
// they are. The truck is placed before the fade is built, because BuildFade copies its translation
// into the keys. The last clip, "move_3_4", ends with the truck facing down, which has to agree
// with m_direction.
void MinigameL5_1FireTruck::ReturnToStart() {
  m_direction = kDown;
  m_truckRow = kStartRow;
  m_truckColumn = kStartColumn;
  SetTranslationXY(m_truck, CellAt(kStartRow, kStartColumn).point);
  BuildFade(m_truckAnimator, m_truck, 0.0f, kTruckFadeIn, true);
  SnapToClipEnd(m_truck, "hide");
  SnapToClipEnd(m_truck, MoveClip(kRight, kDown));
}

void MinigameL5_1FireTruck::SetWater(bool full) {
  m_waterFull = full;
  if (m_water) PlayAnimation(m_water, full ? "show" : "hide");
}

void MinigameL5_1FireTruck::PlaceGridItem(const sCell& cell) {
  const bool fire = cell.type == kFire;
  std::vector<cGameObject*>& objects = fire ? m_fires : m_hydrants;
  std::vector<cKeyFrameAnimator>& animators = fire ? m_fireAnimators : m_hydrantAnimators;
  // An item without an object is left out here; the index serves both the object list and its
  // animator list, which the constructor gave the same size.
  if (cell.item < 0 || size_t(cell.item) >= objects.size()) return;
  cGameObject* object = objects[size_t(cell.item)];
  SetTranslationXY(object, cell.point);
  BuildFade(animators[size_t(cell.item)], object, 0.0f, kItemFadeIn, true);
}

void MinigameL5_1FireTruck::BuildFade(cKeyFrameAnimator& animator, cGameObject* object, float start, float duration,
                                      bool fadeIn) {
  BuildFadeAnimation(animator, object, start, duration, fadeIn);
  // The fade holds the object at its place only: no turn, unit scale.
  cMatrix4 place;
  place.SetTranslation(object->GetTransform().m_local.GetTranslation());
  for (cKeyFrame& key : animator.m_keys) key.m_matrix = place;
  // A step of zero evaluates the new fade at once instead of on the next frame.
  animator.Update(0.0f);
}

// Distance over kSpeed in all three axes: 440 units take 2 seconds. A null target counts as no
// distance and gives 0.
float MinigameL5_1FireTruck::TravelTime(const cGameObject* object, const cGameObject* target) const {
  const cVector3 from = object->GetTransform().m_local.GetTranslation();
  const cVector3 to = target ? target->GetTransform().m_local.GetTranslation() : from;
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float dz = to.z - from.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) / float(kSpeed);
}

// Clears whatever the animator held, so a drive that starts during the truck's fade-in replaces
// the fade. The end key takes the target's z as well, unlike SetTranslationXY. Without a target,
// or when the truck is already there, both keys lie at time 0.
void MinigameL5_1FireTruck::BuildMove(cKeyFrameAnimator& animator, cGameObject* object, const cGameObject* target) {
  animator.Clear();
  animator.m_useWorldMatrix = false;
  animator.m_target = object;
  const cMatrix4 from = object->GetTransform().m_local;
  cMatrix4 to = from;
  if (target) to.SetTranslationRow(target->GetTransform().m_local.GetTranslation());
  animator.m_keys.emplace_back(0.0f, from);
  animator.m_keys.emplace_back(TravelTime(object, target), to);
  animator.m_playing = true;
  animator.Update(0.0f);
}

bool MinigameL5_1FireTruck::OnInput() {
  if (!IsPrimaryButtonPressed()) {
    SetCursor("cursor");
    return false;
  }
  // The restart button is tested before the arrows and ends the call even when the click is
  // ignored, as during a drive.
  if (IsPickRayOnObjectShape(m_restartButton)) {
    if (m_state == kWaiting && !m_refused) Restart();
    return false;
  }
  if (m_state != kWaiting || m_refused) return false;
  if (IsPickRayOnObjectShape(m_up))
    Turn(kUp);
  else if (IsPickRayOnObjectShape(m_down))
    Turn(kDown);
  else if (IsPickRayOnObjectShape(m_left))
    Turn(kLeft);
  else if (IsPickRayOnObjectShape(m_right))
    Turn(kRight);
  else
    SetCursor("cursor");
  return false;
}

// Expects the waiting state, which OnInput checks. Opposite directions differ by 2 and have no
// clip of their own, so the turn goes through the one between: right to left (3 to 1) plays
// "move_3_2", then "move_2_1". Down to left (4 to 1) differs by 3 and is the single clip
// "move_4_1".
void MinigameL5_1FireTruck::Turn(int direction) {
  m_state = kTurning;
  const int old = m_direction;
  if (std::abs(direction - old) == 2) {
    const int middle = direction > old ? old + 1 : old - 1;
    m_clip = MoveClip(old, middle);
    m_queuedClip = MoveClip(middle, direction);
  } else {
    m_clip = MoveClip(old, direction);
    m_queuedClip.clear();
  }
  PlayAnimation(m_truck, m_clip);
  m_direction = direction;
}

void MinigameL5_1FireTruck::Update(float dt) {
  for (cKeyFrameAnimator& animator : m_fireAnimators) animator.Update(dt);
  for (cKeyFrameAnimator& animator : m_hydrantAnimators) animator.Update(dt);
  m_truckAnimator.Update(dt);

  // The tests below follow the order of the phases, so a phase that ends can hand over to the next
  // within the same frame.
  if (m_state == kTurning && (!m_truck || !IsAnimationPlaying(m_truck, m_clip))) {
    if (!m_queuedClip.empty()) {
      m_clip = m_queuedClip;
      m_queuedClip.clear();
      PlayAnimation(m_truck, m_clip);
    } else {
      StartDrive();
    }
  }
  if (m_state == kDriving && !m_truckAnimator.m_playing) Arrive();
  if (m_state == kStepping && !m_truckAnimator.m_playing) {
    // The win is tested only after the step has ended, so the truck first rolls onto the place of
    // the last fire.
    if (m_firesOut == m_fireNodes) {
      m_state = kWon;
      DK_LOG("FireTruck finished. Victory.");
      Win();
    } else {
      m_state = kWaiting;
    }
  }
  if (m_state == kCrashed) {
    DK_LOG("FireTruck - GameOver...");
    m_crashTimer -= dt;
    if (m_crashTimer < 0.0f) {
      m_state = kWaiting;
      ReturnToStart();
    }
  }
  cMinigameBase::Update(dt);
}

// Finds the last node of the drive before anything moves; the row and column are the destination
// while the picture is still on its way. From the start facing down with a full tank, the road at
// (2, 11) is open but (3, 11) burns, so the truck stays on (1, 11) and the move takes no time.
void MinigameL5_1FireTruck::StartDrive() {
  m_state = kDriving;
  int rowStep = 0;
  int columnStep = 0;
  RowColumnStep(m_direction, rowStep, columnStep);
  int row = m_truckRow;
  int column = m_truckColumn;
  // The wall border ends the loop before an index leaves the grid: from an odd cell the border is
  // at most one cell ahead, so the node two cells on is looked at only when it lies inside.
  while (CellAt(row + rowStep, column + columnStep).type != kWall) {
    const int nextRow = row + 2 * rowStep;
    const int nextColumn = column + 2 * columnStep;
    const int type = CellAt(nextRow, nextColumn).type;
    // A full tank stops the truck one node short, so that Arrive can put the fire out. An empty
    // one lets it drive onto the fire, which Arrive takes as the crash.
    if (type == kFire) {
      if (!m_waterFull) {
        row = nextRow;
        column = nextColumn;
      }
      break;
    }
    // With a full tank a hydrant counts as plain road: it is passed and stays unused for later.
    if (type == kHydrant && !m_waterFull) break;
    row = nextRow;
    column = nextColumn;
  }
  m_truckRow = row;
  m_truckColumn = column;
  BuildMove(m_truckAnimator, m_truck, CellAt(row, column).point);
}

void MinigameL5_1FireTruck::Arrive() {
  if (CellAt(m_truckRow, m_truckColumn).type == kFire) {
    PlayAnimation(m_truck, "boom");
    m_crashTimer = kCrashPause;
    m_state = kCrashed;
    return;
  }
  int rowStep = 0;
  int columnStep = 0;
  RowColumnStep(m_direction, rowStep, columnStep);
  // A wall ahead means nothing is left to do. Otherwise the drive stopped for a fire or a hydrant,
  // which is the next node.
  if (CellAt(m_truckRow + rowStep, m_truckColumn + columnStep).type == kWall) {
    m_state = kWaiting;
    return;
  }
  const int row = m_truckRow + 2 * rowStep;
  const int column = m_truckColumn + 2 * columnStep;
  sCell& next = CellAt(row, column);
  if (next.type == kHydrant) {
    SetWater(true);
    if (size_t(next.item) < m_hydrants.size())
      BuildFade(m_hydrantAnimators[size_t(next.item)], m_hydrants[size_t(next.item)], 0.0f, kItemFadeOut, false);
  } else if (next.type == kFire) {
    PlayAnimation(m_truck, "splash");
    SetWater(false);
    if (size_t(next.item) < m_fires.size())
      BuildFade(m_fireAnimators[size_t(next.item)], m_fires[size_t(next.item)], 0.0f, kItemFadeOut, false);
    ++m_firesOut;
  }
  m_truckRow = row;
  m_truckColumn = column;
  BuildMove(m_truckAnimator, m_truck, next.point);
  // The spent fire or hydrant no longer stops the truck, for the rest of this round. The animator
  // already has its move, and the item number stays in the cell.
  next.type = kNode;
  m_state = kStepping;
}

// After a first drive down from the start has ended, this part reads "state=0 node=3,11 dir=4
// water=0 out=1".
std::string MinigameL5_1FireTruck::DescribeState() const {
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) + " node=" +
         std::to_string(m_truckRow) + "," + std::to_string(m_truckColumn) + " dir=" + std::to_string(m_direction) +
         " water=" + (m_waterFull ? "1" : "0") + " out=" + std::to_string(m_firesOut);
}
