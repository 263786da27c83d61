/*
 * Runs a jigsaw of quarter-turned pieces from pick-up to the closing picture. During play a piece
 * becomes placed only in DropPiece, so OnInput asks AllPlaced after a drop and after turning a
 * lying piece. Update carries the two endings: the solved picture leads to Win, the skipped pieces
 * and then the picture lead to Skip. Lower z is nearer the viewer, and baseZ, PlacedZ and kLift
 * keep loose, placed and held pieces in separate layers.
 */
#include "minigame/MinigameL8_5Shards.h"

#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"

namespace {

// The turn of steps 1 to 4 about z.
constexpr float kShardStepAngles[] = {0.0f, 1.5707964f, 3.1415927f, 4.712389f};
// Where the shadow sits from its home, by step, so that it always falls
// toward -y of the piece's parent.
constexpr float kShardShadowOffsets[][2] = {{0.0f, -1.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}};
// With 10 pieces the placed ones take z1 down to z1 - 0.09 and the loose ones z1 - 0.11 to z1 -
// 0.20, so a loose piece lies in front of every placed one.
constexpr float kShardDepthStep = 0.01f;
constexpr float kShardNoPiecesDepth = -10.0f;
constexpr float kShardPictureDepth = 40.0f;
constexpr float kShardSkipFade = 2.0f;
constexpr float kShardPictureFade = 1.0f;

}  // namespace

MinigameL8_5Shards::MinigameL8_5Shards(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  BindPieces();
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_putRightSound, kId, "put_right");
  BindMinigameSound(m_putWrongSound, kId, "put_wrong");
  BindMinigameSound(m_rotateSound, kId, "rotate");
  BindMinigameSound(m_finalSoundOwn, kId, "final");
}

MinigameL8_5Shards::~MinigameL8_5Shards() = default;

void MinigameL8_5Shards::BindPieces() {
  std::vector<cGameObject*> pieces;
  CollectNumberedDescendants(pieces, "part_", 1);
  const int n = int(pieces.size());
  // Read before the loop, because the loop moves this first piece to its own baseZ.
  const float z1 = pieces.empty() ? kShardNoPiecesDepth : pieces[0]->GetTransform().m_local.GetTranslation().z;
  m_pieces.resize(pieces.size());
  for (int k = 0; k < n; ++k) {
    ShardPiece& piece = m_pieces[size_t(k)];
    const std::string number = std::to_string(k + 1);
    piece.piece = pieces[size_t(k)];
    piece.baseZ = z1 - float(n + k + 1) * kShardDepthStep;
    SetObjectLocalDepth(piece.piece, piece.baseZ);
    piece.step = 4;
    piece.shadow = piece.piece->FindChild("shadow_" + number);
    if (piece.shadow) {
      piece.shadowHome = GetObjectLocalTranslation(piece.shadow);
      PlaceShadow(k);
    }
    piece.border = piece.piece->FindChild("border_" + number);
    piece.silhouette = FindChildRecursive("silhouette_" + number);
    // DropPiece compares this with the piece's own local translation, so outlines and pieces have
    // to share one parent space.
    piece.target = GetObjectLocalTranslation(piece.silhouette);
    ApplyRotation(k);
  }
  m_boundingBox = FindChildRecursive("boundingbox");
  m_picture = FindChildRecursive("boy_done");
  if (m_picture) {
    m_picture->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.0f);
    SetObjectLocalDepth(m_picture, z1 - kShardPictureDepth);
  }
}

float MinigameL8_5Shards::PlacedZ(const ShardPiece& piece) const {
  return piece.baseZ + float(m_pieces.size() + 1) * kShardDepthStep;
}

// Sets the absolute angle of the current step, so repeated calls do not add up. The position is
// saved and written back because only the rotation may change here.
void MinigameL8_5Shards::ApplyRotation(int k) {
  cTransform& transform = m_pieces[size_t(k)].piece->GetTransform();
  const cVector3 at = transform.m_local.GetTranslation();
  transform.m_local.SetRotationZ(kShardStepAngles[m_pieces[size_t(k)].step - 1]);
  transform.m_local.SetTranslationRow(at);
  transform.m_worldDirty = true;
}

void MinigameL8_5Shards::PlaceShadow(int k) {
  ShardPiece& piece = m_pieces[size_t(k)];
  if (!piece.shadow) return;
  const float* offset = kShardShadowOffsets[piece.step - 1];
  // Measured from the stored home, so calls do not accumulate. At step 4 the shadow goes 20 along
  // the piece's own +x, which the 270 degree turn points to -y.
  SetObjectLocalTranslation(piece.shadow, piece.shadowHome + cVector3(offset[0] * kShadowOffset,
                                                                      offset[1] * kShadowOffset, 0.0f));
}

void MinigameL8_5Shards::LiftPiece(int k) {
  ShardPiece& piece = m_pieces[size_t(k)];
  SetObjectLocalDepth(piece.piece, piece.baseZ - kLift);
  if (piece.shadow) piece.shadow->SetVisible(false);
}

// Ends both a drag and a turn on the table: loose depth, shadow and angle are brought up to the
// current step, then the snap is tested. Turning a held piece leaves its hidden shadow behind, so
// the shadow is moved before it shows.
void MinigameL8_5Shards::DropPiece(int k) {
  ShardPiece& piece = m_pieces[size_t(k)];
  SetObjectLocalDepth(piece.piece, piece.baseZ);
  if (piece.shadow) {
    PlaceShadow(k);
    piece.shadow->SetVisible(true);
  }
  ApplyRotation(k);
  const cVector3 at = piece.piece->GetTransform().m_local.GetTranslation();
  piece.target.z = at.z;
  // Only a piece with an outline has a place to snap to.
  if (!piece.silhouette || piece.step != 1) return;
  const float dx = at.x - piece.target.x;
  const float dy = at.y - piece.target.y;
  // At dx = 15 and dy = 20 the distance is 25, just inside the limit; at 20 and 20 it is about
  // 28.3 and the piece stays loose.
  if (std::sqrt(dx * dx + dy * dy) >= kSnapDistance) return;
  SetObjectLocalTranslation(piece.piece, cVector3(piece.target.x, piece.target.y, PlacedZ(piece)));
  piece.placed = true;
}

// Tests the held piece's origin, not the pointer, against piece k's border. The point goes from
// the pieces' parent space into piece k, then into its border; the pick ray supplies only the
// direction. The border must exist.
bool MinigameL8_5Shards::IsOverBorder(int held, int k) {
  cGameObject* other = m_pieces[size_t(k)].piece;
  cGameObject* border = m_pieces[size_t(k)].border;
  cRay ray = border->GetLocalPickRay();
  const cVector3 centre = m_pieces[size_t(held)].piece->GetTransform().m_local.GetTranslation();
  const cVector3 inPiece = other->GetTransform().m_local.Inverted().TransformPoint(centre);
  ray.origin = border->GetTransform().m_local.Inverted().TransformPoint(inPiece);
  return border->GetTransform().m_shape.HitTest(ray);
}

bool MinigameL8_5Shards::AllPlaced() const {
  for (const ShardPiece& piece : m_pieces)
    if (!piece.placed) return false;
  return true;
}

// Steps run 4, 3, 2, 1 and back to 4, so a piece at its starting step needs three turns to stand
// upright. The caller has to apply the angle.
void MinigameL8_5Shards::TurnDown(int k) {
  ShardPiece& piece = m_pieces[size_t(k)];
  piece.step = piece.step == 1 ? 4 : piece.step - 1;
}

void MinigameL8_5Shards::BeginFinish() {
  if (m_picture) BuildFadeInAnimation(m_pictureAnimator, m_picture, kShardPictureFade);
  m_state = kSolvedPicture;
  PlayPuzzleSound(m_finalSoundOwn);
}

void MinigameL8_5Shards::FollowPointer() {
  cTransform& transform = m_pieces[size_t(m_held)].piece->GetTransform();
  bool force = true;
  // Brings m_world up to date first, because its z, which holds the lift, is kept below.
  transform.UpdateWorld(force);
  const cVector3 pointer = GetSceneManager()->GetPickRay().origin;
  float x = pointer.x - m_grabOffset.x;
  float y = pointer.y - m_grabOffset.y;
  if (m_boundingBox) {
    cTransform& box = m_boundingBox->GetTransform();
    if (box.m_boundsDirty) box.UpdateWorldBounds();
    x = Clamp(x, box.m_worldBounds.min.x, box.m_worldBounds.max.x);
    y = Clamp(y, box.m_worldBounds.min.y, box.m_worldBounds.max.y);
  }
  cMatrix4 world = transform.m_world;
  world.SetTranslationRow(cVector3(x, y, world.GetTranslation().z));
  transform.SetWorldMatrix(world);
  ApplyRotation(m_held);
}

bool MinigameL8_5Shards::OnInput() {
  if (m_state != kPlaying) {
    SetCursor("cursor");
    return false;
  }
  std::string cursor = "cursor";
  const bool left = IsPrimaryButtonPressed();
  const bool right = !left && IsSecondaryButtonPressed();
  if (m_held < 0) {
    for (size_t k = 0; k < m_pieces.size(); ++k) {
      ShardPiece& piece = m_pieces[k];
      if (piece.placed || !IsMouseOverShape(piece.piece)) continue;
      cursor = "hand";
      if (left) {
        m_held = int(k);
        LiftPiece(int(k));
        PlayPuzzleSound(m_takeSound);
        const cVector3 pointer = GetSceneManager()->GetPickRay().origin;
        const cVector3 at = piece.piece->GetTransform().m_world.GetTranslation();
        // Keeps the grabbed spot under the pointer: grabbed at x = 130 with the piece at 100, the
        // offset is 30, and a pointer at 180 puts the piece at 150.
        m_grabOffset = cVector3(pointer.x - at.x, pointer.y - at.y, 0.0f);
        break;
      }
      if (right) {
        // Every unplaced piece under the pointer turns.
        TurnDown(int(k));
        DropPiece(int(k));
        PlayPuzzleSound(m_rotateSound);
        if (piece.placed) PlayPuzzleSound(m_putRightSound);
        if (AllPlaced()) {
          BeginFinish();
          break;
        }
      }
    }
  } else {
    cursor = "empty";
    if (left) {
      bool refused = false;
      // Placed pieces block a drop too. After a refusal the piece simply stays held.
      for (size_t k = 0; !refused && k < m_pieces.size(); ++k)
        refused = int(k) != m_held && m_pieces[k].border && IsOverBorder(m_held, int(k));
      if (!refused) {
        const int held = m_held;
        DropPiece(held);
        PlayPuzzleSound(m_pieces[size_t(held)].placed ? m_putRightSound : m_putWrongSound);
        m_held = -1;
        if (AllPlaced()) BeginFinish();
      }
    } else if (right) {
      TurnDown(m_held);
      ApplyRotation(m_held);
      PlayPuzzleSound(m_rotateSound);
    } else {
      FollowPointer();
    }
  }
  SetCursor(cursor);
  return false;
}

void MinigameL8_5Shards::Update(float dt) {
  cMinigameBase::Update(dt);
  if (m_state == kSkipping) {
    if (!AdvanceRecordAnimators(m_pieces, &ShardPiece::animator, dt)) {
      if (m_picture) BuildFadeInAnimation(m_pictureAnimator, m_picture, kShardPictureFade);
      m_state = kSkipPicture;
    }
  } else if (m_state == kSkipPicture || m_state == kSolvedPicture) {
    m_pictureAnimator.Update(dt);
    if (!m_pictureAnimator.m_playing) {
      const bool skipped = m_state == kSkipPicture;
      // Set before Win or Skip, so IsCompleted is already true while they run.
      m_state = kDone;
      if (skipped)
        Skip();
      else
        Win();
    }
  }
}

void MinigameL8_5Shards::FinishNow() {
  // A call during the closing fade of a solved puzzle is accepted too, and the game then ends in
  // Skip instead of Win.
  if (m_state == kDone) return;
  for (size_t k = 0; k < m_pieces.size(); ++k) {
    ShardPiece& piece = m_pieces[k];
    // A piece without outline has no place: it stays where it lies.
    if (piece.placed || !piece.silhouette) continue;
    piece.target.z = PlacedZ(piece);
    SetObjectLocalTranslation(piece.piece, piece.target);
    piece.step = 1;
    piece.placed = true;
    ApplyRotation(int(k));
    BuildFadeInAnimation(piece.animator, piece.piece, kShardSkipFade);
  }
  PlayPuzzleSound(m_finalSoundOwn);
  m_state = kSkipping;
}

// Three pieces with the first placed and the second held may give held=2 steps=1,4,3 placed=100.
std::string MinigameL8_5Shards::DescribeState() const {
  std::string steps;
  std::string placed;
  for (const ShardPiece& piece : m_pieces) {
    steps += (steps.empty() ? "" : ",") + std::to_string(piece.step);
    placed += piece.placed ? "1" : "0";
  }
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " held=" + (m_held < 0 ? std::string("-") : std::to_string(m_held + 1)) + " steps=" + steps +
         " placed=" + placed;
}
