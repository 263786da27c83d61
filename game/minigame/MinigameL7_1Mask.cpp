/*
 * Runs a puzzle in which masks trade places until every row and column of a 5 x 5 board holds each
 * kind once. The constructor builds one record per place, lays the masks out kind by kind and
 * scrambles them. Two clicks in OnInput start a flight that Update advances; when it lands,
 * CheckRowsAndColumns decides which eyes open and whether the board is solved. A skip takes
 * another path: FinishNow puts each mask at its stored home and Update waits for the fades. Clicks
 * count only while the state is kPlaying and nothing is in flight.
 */
#include "minigame/MinigameL7_1Mask.h"

#include <cmath>
#include <utility>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cBox3.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneNodeView.h"
#include "scene/cSceneResource.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr int kMaskBoardSide = 5;
// All five kind bits, 1|2|4|8|16. Five masks reach it only when their kinds all differ.
constexpr int kMaskAllKinds = 31;
// Where each mask belongs in the built-in solution: every row and column
// holds each kind once.
constexpr int kMaskHome[MinigameL7_1Mask::kPlaceCount] = {0, 6,  12, 18, 24, 1, 7,  13, 19, 20, 2,  8, 14,
                                                          15, 21, 4, 5, 11, 17, 23, 3, 9, 10, 16, 22};
// The starting exchanges that scramble the board.
constexpr int kMaskStartSwaps[][2] = {{0, 5}, {1, 11}, {2, 17}, {3, 23}};
// A swap takes distance / this many seconds, in front of the board.
constexpr float kMaskSwapSpeed = 1000.0f;
// The two flying masks get different depths so that they do not tie where they cross.
constexpr float kMaskFirstDepth = -1200.0f;
constexpr float kMaskSecondDepth = -1201.0f;
constexpr float kMaskRestDepth = -10.0f;
constexpr float kMaskSkipFade = 0.5f;
constexpr float kMaskSkipHold = 2.0f;

// The first node of that name below `node`, depth first: the templates lie
// under a hidden node, so that the minigame's own scene does not show them.
bool FindMaskTemplate(const cSceneNode& node, const std::string& name, cSceneNode& found) {
  // Each child is compared before its own subtree is entered; the starting node itself is never
  // compared. `found` is written only on success.
  for (uint32_t i = 0; i < node.GetChildCount(); ++i) {
    const cSceneNode child = node.GetChild(i);
    if (child.GetName() == name) {
      found = child;
      return true;
    }
    if (FindMaskTemplate(child, name, found)) return true;
  }
  return false;
}

cGameObject* CreateFromMaskTemplate(const cSceneNode& root, const std::string& templateName, const std::string& name,
                                    cGameObject* parent) {
  cSceneNode found = root;
  if (!FindMaskTemplate(root, templateName, found)) return nullptr;
  return GetSceneManager()->CreateObjectNamed(&found, name, parent);
}

// The dirty flag has to accompany the direct write to m_local. A null object, as from a template
// not found, is passed over.
void SetMaskMatrix(cGameObject* object, const cMatrix4& matrix) {
  if (!object) return;
  object->GetTransform().m_local = matrix;
  object->GetTransform().m_worldDirty = true;
}

cMatrix4 MaskTranslation(float x, float y, float z) {
  cMatrix4 matrix;
  matrix.SetTranslation(x, y, z);
  return matrix;
}

// The home and the fade animator go with the mask, so a skip can send each mask home from wherever
// the player left it.
void ExchangeMasks(MaskPlace& a, MaskPlace& b) {
  std::swap(a.m_mask, b.m_mask);
  std::swap(a.m_kind, b.m_kind);
  std::swap(a.m_home, b.m_home);
  std::swap(a.m_animator, b.m_animator);
}

// The flag belongs to the place but the animation runs on the mask, so this has to come before
// ExchangeMasks; afterwards "hide_eye" would play on the other mask.
void CloseMaskEyes(MaskPlace& place) {
  if (!place.m_eyes) return;
  PlayAnimation(place.m_mask, "hide_eye");
  place.m_eyes = false;
}

}  // namespace

MinigameL7_1Mask::MinigameL7_1Mask(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  BindPlaces();
  if (!m_places.empty()) {
    // The masks begin with one kind per row. Each of these swaps stays inside one column, so the
    // columns keep all five kinds, and the first row becomes 2 3 4 5 1: play starts with those
    // five places open.
    for (const auto& swap : kMaskStartSwaps) {
      SwapPlaces(swap[0], swap[1]);
      CheckRowsAndColumns();
    }
    CheckRowsAndColumns();
  }
  // Set after the checks, because CheckRowsAndColumns can move the state to kSolved.
  m_state = kPlaying;
  // Read last, so that the checks above play nothing.
  BindMinigameSound(m_finalSound, kId, "final");
  BindMinigameSound(m_takeSound, kId, "take");
  BindMinigameSound(m_moveSound, kId, "move");
  BindMinigameSound(m_lineSound, kId, "line");
}

MinigameL7_1Mask::~MinigameL7_1Mask() = default;

// Fills m_places with all 25 records or leaves it empty; the other methods rely on there being no
// size in between.
void MinigameL7_1Mask::BindPlaces() {
  // The board needs the scene and 25 places: without them there are no
  // masks at all, and only the skip ends the minigame.
  cSceneResource* scene = static_cast<cSceneResource*>(cResourceManager::FindScene(GetTypeName()));
  const cSceneNode* root = scene ? scene->GetRootNode() : nullptr;
  std::vector<cGameObject*> objects;
  CollectNumberedChildren(objects, "place_", 1);
  if (!root) {
    WarnMissingMinigameObject(GetName(), GetTypeName(), true);
  } else if (objects.size() < size_t(kPlaceCount)) {
    WarnMissingMinigameObject(GetName(), "place_" + IntToString(int(objects.size()) + 1), true);
  } else {
    if (objects.size() > size_t(kPlaceCount))
      DK_WARNING("Minigame \"%s\": %zu places; the first %i are used", GetName().c_str(), objects.size(),
                 kPlaceCount);
    m_places.resize(size_t(kPlaceCount));
    for (int i = 0; i < kPlaceCount; ++i) {
      MaskPlace& place = m_places[size_t(i)];
      place.m_place = objects[size_t(i)];
      place.m_light = CreateFromMaskTemplate(*root, "light", "light", place.m_place);
      SetMaskMatrix(place.m_light, cMatrix4());
      // For i = 7 this gives kind 2: template "mask_2", object "mask_7", bit 2, and home index 13,
      // which is "place_14".
      const int kind = i / kMaskBoardSide + 1;
      place.m_mask = CreateFromMaskTemplate(*root, "mask_" + IntToString(kind), "mask_" + IntToString(i), this);
      SetMaskMatrix(place.m_mask, place.m_place->GetTransform().m_local);
      place.m_kind = 1 << (kind - 1);
      place.m_home = objects[size_t(kMaskHome[i])]->GetTransform().m_local;
    }
  }
  // Released only now, since `root` comes from the scene and every template above is looked up
  // through it.
  cResourceManager::ReleaseResource(scene);
}

// Swaps without a flight, for the scramble. Positions are exchanged before the records, while each
// m_mask still names the mask lying on its old place.
void MinigameL7_1Mask::SwapPlaces(int a, int b) {
  MaskPlace& first = m_places[size_t(a)];
  MaskPlace& second = m_places[size_t(b)];
  const cVector3 at = GetObjectLocalTranslation(first.m_mask);
  SetObjectLocalTranslation(first.m_mask, GetObjectLocalTranslation(second.m_mask));
  SetObjectLocalTranslation(second.m_mask, at);
  CloseMaskEyes(first);
  CloseMaskEyes(second);
  ExchangeMasks(first, second);
}

// The records are exchanged as the flight starts, so the board data already holds the result while
// the masks are in the air. Rows and columns are checked only on landing.
void MinigameL7_1Mask::AnimateSwap(int selected, int other) {
  MaskPlace& first = m_places[size_t(selected)];
  MaskPlace& second = m_places[size_t(other)];
  const cVector3 from = GetObjectLocalTranslation(first.m_mask);
  const cVector3 to = GetObjectLocalTranslation(second.m_mask);
  const cVector3 delta = to - from;
  // Both masks cover the same distance: 250 units take 0.25 s.
  const float seconds = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z) / kMaskSwapSpeed;

  m_swap.m_first.Clear();
  m_swap.m_first.m_target = first.m_mask;
  m_swap.m_first.m_keys = {{0.0f, MaskTranslation(from.x, from.y, kMaskFirstDepth)},
                           {seconds, MaskTranslation(to.x, to.y, kMaskFirstDepth)}};
  m_swap.m_second.Clear();
  m_swap.m_second.m_target = second.m_mask;
  m_swap.m_second.m_keys = {{0.0f, MaskTranslation(to.x, to.y, kMaskSecondDepth)},
                            {seconds, MaskTranslation(from.x, from.y, kMaskSecondDepth)}};
  for (cKeyFrameAnimator* animator : {&m_swap.m_first, &m_swap.m_second}) {
    animator->m_time = 0.0f;
    animator->m_playing = true;
    animator->Update(0.0f);
  }
  CloseMaskEyes(first);
  CloseMaskEyes(second);
  ExchangeMasks(first, second);
  m_moving = true;
}

// Indexes all 25 places without a size test. The constructor checks for an empty board, and a
// flight can only start from places that were hit.
void MinigameL7_1Mask::CheckRowsAndColumns() {
  for (size_t i = 0; i < m_places.size(); ++i) {
    MaskPlace& place = m_places[i];
    place.m_lines = 0;
    const cVector3 at = GetObjectLocalTranslation(place.m_mask);
    // Rest depths run from -10 for the first place to -34 for the last. This also brings two
    // landed masks back from their flying depth.
    SetObjectLocalTranslation(place.m_mask, cVector3(at.x, at.y, kMaskRestDepth - float(i)));
  }
  for (int line = 0; line < kMaskBoardSide; ++line) {
    int row = 0, column = 0;
    for (int k = 0; k < kMaskBoardSide; ++k) {
      // Kinds 1 2 3 4 4 give 1|2|4|8|8 = 15, not 31, so a repeated kind always leaves a line
      // incomplete.
      row |= m_places[size_t(line * kMaskBoardSide + k)].m_kind;
      column |= m_places[size_t(k * kMaskBoardSide + line)].m_kind;
    }
    for (int k = 0; k < kMaskBoardSide; ++k) {
      if (row == kMaskAllKinds) ++m_places[size_t(line * kMaskBoardSide + k)].m_lines;
      if (column == kMaskAllKinds) ++m_places[size_t(k * kMaskBoardSide + line)].m_lines;
    }
  }
  size_t complete = 0;
  for (MaskPlace& place : m_places) {
    if (place.m_lines == 2) {
      ++complete;
      if (place.m_eyes) continue;
      place.m_eyes = true;
      // Several places can open in one check; the test keeps each of them from starting the sound
      // again.
      if (cSoundPlayer* player = GetSoundPlayer(); m_lineSound && player && !player->IsSoundPlaying(m_lineSound))
        PlayPuzzleSound(m_lineSound);
      PlayAnimation(place.m_mask, "show_eye");
    } else {
      CloseMaskEyes(place);
    }
  }
  // Only the state changes here; Update waits out m_solvedDelay before it calls Win.
  if (!m_places.empty() && complete >= m_places.size()) m_state = kSolved;
}

// Returns the lowest index hit, or -1. The fixed places are tested, not the masks, each with the
// pick ray in its own local space.
int MinigameL7_1Mask::HitPlace() {
  for (size_t i = 0; i < m_places.size(); ++i) {
    cGameObject* place = m_places[i].m_place;
    const cCollisionShapeHolder& shape = place->GetTransform().m_shape;
    if (shape.IsValid() && shape.GetBounds().IntersectRay(place->GetLocalPickRay())) return int(i);
  }
  return -1;
}

bool MinigameL7_1Mask::OnInput() {
  if (m_state == kPlaying && !m_moving && IsPrimaryButtonPressed()) {
    const int hit = HitPlace();
    if (hit >= 0 && m_selected < 0) {
      PlayPuzzleSound(m_takeSound);
      PlayAnimation(m_places[size_t(hit)].m_light, "light_show");
      m_selected = hit;
    } else if (hit >= 0) {
      // A second click always ends the selection: on the same place it only puts the light out, on
      // another it also starts the flight.
      PlayAnimation(m_places[size_t(m_selected)].m_light, "light_hide");
      if (hit == m_selected) {
        PlayPuzzleSound(m_takeSound);
      } else {
        PlayPuzzleSound(m_moveSound);
        AnimateSwap(m_selected, hit);
      }
      m_selected = -1;
    }
  }
  return cMinigameBase::OnInput();
}

void MinigameL7_1Mask::Update(float dt) {
  if (m_moving) {
    m_swap.Update(dt);
    // Both flights have the same length, so the end of either one counts as the landing.
    m_moving = m_swap.m_first.m_playing && m_swap.m_second.m_playing;
    if (!m_moving) CheckRowsAndColumns();
  }
  if (m_state == kSolved && m_solvedDelay > 0.0f) {
    m_solvedDelay -= dt;
    if (m_solvedDelay <= 0.0f) {
      // Set before Win, so that during the call IsCompleted is already true and FinishNow does
      // nothing.
      m_state = kDone;
      Win();
    }
  }
  if (m_state == kFinishing) {
    bool fading = false;
    for (MaskPlace& place : m_places) {
      place.m_animator.Update(dt);
      fading = fading || place.m_animator.m_playing;
    }
    // An empty board has no fades to wait for, so its skip ends at the next Update.
    if (!fading) {
      m_state = kDone;
      Skip();
    }
  }
  cMinigameBase::Update(dt);
}

void MinigameL7_1Mask::FinishNow() {
  if (m_state == kDone) return;
  // A swap still moving would carry its two masks off their home places.
  if (m_moving) {
    m_swap.m_first.Stop();
    m_swap.m_second.Stop();
    m_moving = false;
  }
  PlayPuzzleSound(m_lineSound);
  for (MaskPlace& place : m_places) {
    PlayAnimation(place.m_light, "light_hide");
    // Only the mask objects go home. The records keep their kinds and m_eyes, so DescribeState
    // still reports the board as the player left it.
    SetMaskMatrix(place.m_mask, place.m_home);
    PlayAnimation(place.m_mask, "show_eye");
    if (place.m_mask) BuildFadeInHold(place.m_animator, place.m_mask, kMaskSkipFade, kMaskSkipHold);
  }
  m_state = kFinishing;
}

std::string MinigameL7_1Mask::DescribeState() const {
  std::string kinds;
  int eyes = 0;
  for (size_t i = 0; i < m_places.size(); ++i) {
    if (i > 0 && i % kMaskBoardSide == 0) kinds += '/';
    // Turns the bit back into its number: 8 gives 4, and a value that is none of the five bits
    // gives 6. The starting board reads 23451/12222/31333/44144/55515 with eyes=5.
    int kind = 1;
    while (kind <= kMaskBoardSide && (1 << (kind - 1)) != m_places[i].m_kind) ++kind;
    kinds += IntToString(kind);
    eyes += m_places[i].m_eyes ? 1 : 0;
  }
  return cMinigameBase::DescribeState() + " state=" + IntToString(m_state) + " sel=" + IntToString(m_selected) +
         " kinds=" + kinds + " eyes=" + IntToString(eyes);
}
