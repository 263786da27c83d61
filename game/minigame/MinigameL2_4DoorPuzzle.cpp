/*
 * Lets the player carry loose pieces with the mouse until each has snapped into its place, then
 * plays the finish. OnInput takes and drops pieces; Update moves the held one, runs the return
 * flights and tests for the end once nothing is held. The two share m_held, the index of the
 * carried piece or -1. A placed piece can't be taken again, and once m_done is set input is
 * ignored.
 */
#include "minigame/MinigameL2_4DoorPuzzle.h"

#include <algorithm>
#include <cmath>

#include "hardcode/PuzzleHelpers.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

constexpr const char* kPuzzleStage = "puzzle";
constexpr const char* kPuzzleMoveClip = "move_place";
// Later pieces lie this much above the one before.
constexpr float kPuzzleLayer = 0.1f;
// A drop closer than this (squared, in x and y) to the place snaps in.
constexpr float kPuzzleSnapSquared = 100.0f;
// Units a second of a piece flying back, lifted this much while it flies.
constexpr float kPuzzleFlySpeed = 600.0f;
constexpr float kPuzzleFlyLift = 1.0f;
// Seconds between the end of the flight and the landing key, so short that the change of depth
// looks like one step.
constexpr float kPuzzleLanding = 0.0001f;
// With more than this many pieces the fourth and fifth start hidden away.
constexpr size_t kPuzzleAllOut = 5;

// Works on a copy, so rotation and scale stay as they were and just the translation row changes.
cMatrix4 PuzzleMatrixAt(cMatrix4 matrix, float x, float y, float z) {
  matrix.SetTranslationRow(cVector3(x, y, z));
  return matrix;
}

}  // namespace

MinigameL2_4DoorPuzzle::MinigameL2_4DoorPuzzle(cGameObject* door) : MinigameL2_4DoorStage(door) {
  const std::vector<cGameObject*> pieces = FindNumbered("piece_house_");
  m_pieces.resize(pieces.size());
  for (size_t i = 0; i < pieces.size(); ++i) {
    sPiece& piece = m_pieces[i];
    piece.object = pieces[i];
    // The resting position is the one at the end of the move clip: the piece is posed there, read
    // and layered, then the clip is set back to its beginning. The fourth piece (i = 3) gets a z
    // 0.3 below the one read.
    PoseAtClipEnd(piece.object, kPuzzleMoveClip);
    piece.start = GetLocalPosition(piece.object);
    piece.start.z -= kPuzzleLayer * float(i);
    SetLocalPosition(piece.object, piece.start);
    SetAnimationProgress(piece.object, kPuzzleMoveClip, 0.0f);
    if (cGameObject* place = FindObject("place_" + std::to_string(i + 1))) piece.target = GetLocalPosition(place);
    // With six pieces the flags become 1, 1, 1, 0, 0, 1; with five or fewer every piece starts
    // out.
    piece.out = !(pieces.size() > kPuzzleAllOut && (i == 3 || i == 4));
  }
  m_picture = FindObject("picture");
  m_house = FindObject("house");

  BindSound(m_click, kPuzzleStage, "click");
  BindSound(m_take, kPuzzleStage, "take");
  BindSound(m_put, kPuzzleStage, "put");
  BindSound(m_ready, kPuzzleStage, "ready");
}

void MinigameL2_4DoorPuzzle::OnInput(std::string& cursorName) {
  if (m_done) return;
  const int heldBefore = m_held;
  const bool click = IsClick();
  bool took = false;

  for (size_t i = 0; i < m_pieces.size(); ++i) {
    sPiece& piece = m_pieces[i];
    // A piece still moving, by its clip or its flight, can't be picked. The held piece is passed
    // over so that another one under the cursor can be found.
    if (piece.placed || int(i) == m_held || !IsUnderCursor(piece.object) || IsObjectAnimating(piece.object) ||
        piece.flyBack.m_playing)
      continue;
    cursorName = "finger";
    if (click) {
      if (piece.out) {
        PlaySound(m_take);
        m_held = int(i);
        took = true;
      } else {
        piece.out = true;
        PlaySound(m_click);
        PlayAnimation(piece.object, kPuzzleMoveClip);
      }
    }
    break;
  }

  // Works with the index from before the loop, because the same click may have taken another
  // piece. In that case m_held already names the new piece and must not be cleared.
  if (heldBefore >= 0) {
    cursorName = "empty";
    if (click) {
      Drop(m_pieces[size_t(heldBefore)]);
      if (!took) m_held = -1;
    }
  }
}

bool MinigameL2_4DoorPuzzle::LiesInsidePicture(cGameObject* object) {
  if (!m_picture) return false;
  // The piece has been following the cursor, so both boxes are brought up to date before they are
  // compared. m_door can't be null here, since without a door no picture would have been found.
  m_door->UpdateInheritedFlags(true, false);
  object->GetTransform().UpdateWorldBounds();
  m_picture->GetTransform().UpdateWorldBounds();
  const cBox3& own = object->GetTransform().m_worldBounds;
  const cBox3& area = m_picture->GetTransform().m_worldBounds;
  return own.min.x >= area.min.x && own.min.y >= area.min.y && own.max.x <= area.max.x && own.max.y <= area.max.y;
}

void MinigameL2_4DoorPuzzle::Drop(sPiece& piece) {
  cVector3 position = GetLocalPosition(piece.object);
  // In x and y only: a carried piece stands at the cursor's depth.
  const float dx = position.x - piece.target.x;
  const float dy = position.y - piece.target.y;
  // Offsets of 6 and 7 give 85 and snap; 6 and 8 give exactly 100 and do not.
  if (dx * dx + dy * dy < kPuzzleSnapSquared) {
    SetLocalPosition(piece.object, piece.target);
    piece.placed = true;
    PlaySound(m_put);
    return;
  }
  if (LiesInsidePicture(piece.object)) {
    position.z = piece.start.z;
    SetLocalPosition(piece.object, position);
    PlaySound(m_dropSound);
    return;
  }
  const cMatrix4 local = piece.object->GetTransform().m_local;
  const float distance = std::hypot(position.x - piece.start.x, position.y - piece.start.y);
  // A drop 300 units from the start takes half a second to fly back.
  const float flight = distance / kPuzzleFlySpeed;
  cKeyFrameAnimator& animator = piece.flyBack;
  animator.Clear();
  animator.m_target = piece.object;
  animator.m_transformMode = cKeyFrameAnimator::kTransformApply;
  animator.m_useWorldMatrix = false;
  animator.m_keys.emplace_back(0.0f, PuzzleMatrixAt(local, position.x, position.y, position.z + kPuzzleFlyLift));
  animator.m_keys.emplace_back(flight,
                               PuzzleMatrixAt(local, piece.start.x, piece.start.y, position.z + kPuzzleFlyLift));
  animator.m_keys.emplace_back(flight + kPuzzleLanding,
                               PuzzleMatrixAt(local, piece.start.x, piece.start.y, piece.start.z));
  PlaySound(m_dropSound);
  animator.m_playing = true;
  animator.Update(0.0f);
}

void MinigameL2_4DoorPuzzle::Update(float dt) {
  if (m_done) {
    // The fourth and fifth pieces fade with the first.
    if (m_pieces.empty()) return;
    const cColorRGBA colour = m_pieces[0].object->GetTransform().m_effectiveColor;
    for (size_t i : {size_t(3), size_t(4)})
      if (i < m_pieces.size()) m_pieces[i].object->GetTransform().SetColor(colour);
    return;
  }
  for (sPiece& piece : m_pieces) piece.flyBack.Update(dt);
  if (m_held >= 0)
    MoveToCursor(m_door, m_pieces[size_t(m_held)].object);
  else
    TestSolved();
}

void MinigameL2_4DoorPuzzle::TestSolved() {
  // An empty list passes this test too. m_done then keeps Update from coming here again, so the
  // finish plays once.
  if (!std::all_of(m_pieces.begin(), m_pieces.end(), [](const sPiece& p) { return p.placed; })) return;
  m_done = true;
  PlayAnimation(m_door, "house_hide");
  PlayAnimation(m_door, "house_finish");
  PlaySound(m_ready);
  if (m_house) m_house->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// With six pieces, none moved yet, this reads "placed=000000 out=111001 held=-"; the held number
// counts from 1, unlike m_held.
std::string MinigameL2_4DoorPuzzle::DescribeState() const {
  std::string placed, out;
  for (const sPiece& piece : m_pieces) {
    placed += piece.placed ? '1' : '0';
    out += piece.out ? '1' : '0';
  }
  return "placed=" + placed + " out=" + out + " held=" + (m_held >= 0 ? std::to_string(m_held + 1) : std::string("-"));
}
