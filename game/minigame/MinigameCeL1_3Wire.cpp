/*
 * Runs a board of linked plates on which two kinds of pieces must trade places, one slide at a
 * time. The constructor finds the scene objects, links the plates and seats the pieces;
 * neighbours, occupants and the selection are plain pointers into m_plates and m_pieces, so
 * neither vector may be resized afterwards. OnInput starts a slide while m_state is kWaiting, and
 * Update carries it through kMoving to EndMove, which chooses an attack, the win or the next turn.
 * An attack leads through kReturning back to kWaiting. A skip goes through kFinishing to kSolved.
 */
#include "minigame/MinigameCeL1_3Wire.h"

#include <algorithm>

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "minigame/MinigameSettings.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {

// The paths of the board; plate 12 is the hub.
constexpr int kWirePaths[][2] = {{0, 1},  {1, 5},  {1, 2},  {2, 3},  {3, 4},  {3, 6},  {5, 8},  {6, 10},
                                 {7, 8},  {8, 9},  {9, 10}, {10, 11}, {1, 12}, {3, 12}, {8, 12}, {10, 12}};
// Where each piece begins. BuildBoard also derives the goal from it: bird00 on plate 0 makes plate
// 0 a goal for the other kind.
struct sWireStart {
  int plate;
  const char* piece;
};
constexpr sWireStart kWireStart[] = {{0, "bird00"}, {4, "cat00"}, {5, "bird01"},
                                     {6, "cat01"},  {7, "bird02"}, {11, "cat02"}};
// The solved plate of each piece, in piece order (cat00..cat02, bird00..bird02).
constexpr int kWireSolvedPlate[MinigameCeL1_3Wire::kPieceCount] = {0, 5, 7, 4, 6, 11};
constexpr float kWireMoveSeconds = 0.5f;
constexpr float kWireSkipFadeSeconds = 1.0f;

// Pads to the two digits used in the object names: 7 gives "07", 12 gives "12".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// The order matters: BuildBoard keeps pointers to plates and pieces, so both vectors must have
// their final size before it runs.
MinigameCeL1_3Wire::MinigameCeL1_3Wire(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  BuildPlates();
  BuildPieces();
  BuildBoard();
  SetFinishAnimation("finish");
  BindMinigameSound(m_finalSound, kId, "final");
  BindMinigameSound(m_selectClownSound, kId, "select_clown");
  BindMinigameSound(m_selectDollSound, kId, "select_doll");
  BindMinigameSound(m_dollMoveSound, kId, "doll_move");
  BindMinigameSound(m_clownMoveSound, kId, "clown_move");
  BindMinigameSound(m_attackClownSound, kId, "attack_clown");
  BindMinigameSound(m_attackDollSound, kId, "attack_doll");
}

MinigameCeL1_3Wire::~MinigameCeL1_3Wire() = default;

// The index in m_plates equals the number in the object names. A missing plate or click is
// reported later by BuildBoard; a missing light is merely not switched.
void MinigameCeL1_3Wire::BuildPlates() {
  m_plates.reserve(kPlateCount);
  for (int n = 0; n < kPlateCount; ++n) {
    WirePlate plate;
    plate.m_plate = FindChildRecursive("plate" + TwoDigits(n));
    plate.m_click = FindChildRecursive("click" + TwoDigits(n));
    plate.m_light = FindChildRecursive("light" + TwoDigits(n));
    m_plates.push_back(plate);
  }
}

// Indexes 0 to 2 are the cats and 3 to 5 the birds; kWireSolvedPlate relies on this order when
// FinishNow places the pieces.
void MinigameCeL1_3Wire::BuildPieces() {
  m_pieces.resize(kPieceCount);
  for (int n = 0; n < 3; ++n) {
    m_pieces[size_t(n)].m_object = FindChildRecursive("cat0" + std::to_string(n));
    m_pieces[size_t(n)].m_kind = 1;
    m_pieces[size_t(n + 3)].m_object = FindChildRecursive("bird0" + std::to_string(n));
    m_pieces[size_t(n + 3)].m_kind = 2;
  }
}

// A piece whose object was not found has no name to match, so it yields null and BuildBoard
// reports it.
WirePiece* MinigameCeL1_3Wire::FindPiece(const std::string& name) {
  for (WirePiece& piece : m_pieces)
    if (piece.m_object && piece.m_object->GetName() == name) return &piece;
  return nullptr;
}

void MinigameCeL1_3Wire::BuildBoard() {
  for (const auto& path : kWirePaths) {
    // A path is entered on both of its plates, so kWirePaths lists it once and a piece can slide
    // either way.
    WirePlate& a = m_plates[size_t(path[0])];
    WirePlate& b = m_plates[size_t(path[1])];
    a.m_neighbours.push_back(&b);
    b.m_neighbours.push_back(&a);
  }
  // The pointers lead into one array, so sorting by address gives plate order.
  for (WirePlate& plate : m_plates)
    std::sort(plate.m_neighbours.begin(), plate.m_neighbours.end());

  // The first missing object is named once; without every plate, click and
  // piece the board takes no clicks and only the skip ends the minigame.
  std::string missing;
  for (int n = 0; n < kPlateCount && missing.empty(); ++n) {
    if (!m_plates[size_t(n)].m_plate) missing = "plate" + TwoDigits(n);
    else if (!m_plates[size_t(n)].m_click) missing = "click" + TwoDigits(n);
  }
  // A missing piece leaves its plate empty with goal 0, but m_complete then stays false and no
  // click can start a move.
  for (const sWireStart& start : kWireStart) {
    WirePlate& plate = m_plates[size_t(start.plate)];
    WirePiece* piece = FindPiece(start.piece);
    if (!piece) {
      if (missing.empty()) missing = start.piece;
      continue;
    }
    plate.m_occupant = piece;
    // The goal is the opposite kind: cat00 (kind 1) on plate 4 gives goal 2. Plates without a
    // starting piece keep goal 0.
    plate.m_targetKind = piece->m_kind == 1 ? 2 : 1;
  }
  m_complete = missing.empty();
  if (!m_complete) WarnMissingMinigameObject(GetName(), missing, true);
}

// The distance from the start of m_plates is the plate number, so the pointer must lead into that
// vector; null gives -1.
int MinigameCeL1_3Wire::IndexOf(const WirePlate* plate) const {
  return plate ? int(plate - m_plates.data()) : -1;
}

WirePlate* MinigameCeL1_3Wire::PlateUnderCursor() {
  for (WirePlate& plate : m_plates)
    if (plate.m_click && IsMouseOverShape(plate.m_click)) return &plate;
  return nullptr;
}

void MinigameCeL1_3Wire::SetPieceLight(WirePlate& plate, bool on) {
  if (!plate.m_occupant || !plate.m_occupant->m_object) return;
  if (on)
    SwitchAnimation(plate.m_occupant->m_object, "light_on", "light_off", false);
  else
    SwitchAnimation(plate.m_occupant->m_object, "light_off", "light_on", false);
}

// Occupied neighbours are skipped, since they are no destination. Lights must go off before the
// occupants change, or another set of plates would be switched than was lit.
void MinigameCeL1_3Wire::SetNeighbourLights(WirePlate& plate, bool on) {
  for (WirePlate* neighbour : plate.m_neighbours) {
    if (neighbour->m_occupant || !neighbour->m_light) continue;
    if (on)
      SwitchAnimation(neighbour->m_light, "light_on", "light_off", false);
    else
      SwitchAnimation(neighbour->m_light, "light_off", "light_on", false);
  }
}

// Outside kWaiting, or on an incomplete board, no plate is looked up and both click branches are
// passed over. A free plate counts just as a neighbour of the selected one.
bool MinigameCeL1_3Wire::OnInput() {
  std::string cursor = "cursor";
  WirePlate* plate = m_state == kWaiting && m_complete ? PlateUnderCursor() : nullptr;
  if (plate && plate->m_occupant) {
    cursor = "finger";
    if (IsPrimaryButtonPressed()) {
      if (plate == m_selected) {
        SetNeighbourLights(*plate, false);
        SetPieceLight(*plate, false);
        m_selected = nullptr;
      } else {
        // The old selection goes dark before the new one lights, because the two can share a
        // neighbour that must end lit: plates 0 and 5 both border on 1.
        if (m_selected) {
          SetNeighbourLights(*m_selected, false);
          SetPieceLight(*m_selected, false);
        }
        m_selected = plate;
        SetPieceLight(*plate, true);
        SetNeighbourLights(*plate, true);
      }
      PlayPuzzleSound(plate->m_occupant->m_kind == 1 ? m_selectClownSound : m_selectDollSound);
    }
  } else if (plate && m_selected &&
             std::find(m_selected->m_neighbours.begin(), m_selected->m_neighbours.end(), plate) !=
                 m_selected->m_neighbours.end()) {
    cursor = "finger";
    if (IsPrimaryButtonPressed()) {
      SetPieceLight(*m_selected, false);
      SetNeighbourLights(*m_selected, false);
      m_state = kMoving;
      const int kind = m_selected->m_occupant->m_kind;
      StartMove(m_selected, plate);
      // The clown selects with its own sound but moves with the doll's.
      PlayPuzzleSound(kind == 1 ? m_dollMoveSound : m_clownMoveSound);
      m_selected = nullptr;
    }
  }
  SetCursor(cursor);
  return cMinigameBase::OnInput();
}

// Slides the occupant in world space and leaves the occupants themselves alone. Both ends are
// recorded for EndMove and for the way back after an attack.
void MinigameCeL1_3Wire::StartMove(WirePlate* from, WirePlate* to) {
  m_moveAnimator.Clear();
  m_moveFrom = from;
  m_moveTo = to;
  cGameObject* object = from->m_occupant ? from->m_occupant->m_object : nullptr;
  if (!object || !to->m_plate) return;
  m_moveAnimator.m_target = object;
  m_moveAnimator.m_useWorldMatrix = true;
  const cMatrix4 start = object->GetTransform().m_world;
  cMatrix4 end = start;
  const cVector3 at = start.GetTranslation();
  const cVector3 plate = to->m_plate->GetTransform().m_world.GetTranslation();
  // The piece keeps its own depth, rotation and scale: from (10, 20, -5) to a plate at (60, 30, 0)
  // it ends at (60, 30, -5).
  end.SetTranslationRow(cVector3(plate.x, plate.y, at.z));
  m_moveAnimator.m_keys = {{0.0f, start}, {kWireMoveSeconds, end}};
  m_moveAnimator.m_time = 0.0f;
  m_moveAnimator.m_playing = true;
  m_moveAnimator.Update(0.0f);
}

// Seats the piece on its new plate first, because the attack test and IsSolved read the occupants.
void MinigameCeL1_3Wire::EndMove() {
  WirePiece* moved = m_moveFrom->m_occupant;
  m_moveTo->m_occupant = moved;
  m_moveFrom->m_occupant = nullptr;
  std::vector<WirePlate*> attacked;
  // A doll sliding from plate 12 to 3 while cat00 stands on 4 is attacked; neighbours of its own
  // kind do not count.
  for (WirePlate* neighbour : m_moveTo->m_neighbours)
    if (neighbour->m_occupant && moved && neighbour->m_occupant->m_kind != moved->m_kind) attacked.push_back(neighbour);
  if (!attacked.empty()) {
    m_state = kAttacking;
    // The mover plays the attack clip as well. m_moveFrom and m_moveTo stay set, since the return
    // needs them.
    attacked.push_back(m_moveTo);
    for (WirePlate* plate : attacked) PlayAnimation(plate->m_occupant->m_object, "attack");
    PlayPuzzleSound(moved->m_kind == 2 ? m_attackClownSound : m_attackDollSound);
  } else if (IsSolved()) {
    m_state = kSolved;
    Win();
  } else {
    m_state = kWaiting;
    m_moveFrom = m_moveTo = nullptr;
  }
}

// Compares kinds, not single pieces, so any cat will do on plates 0, 5 and 7. An empty plate
// counts as kind 0.
bool MinigameCeL1_3Wire::IsSolved() const {
  for (const WirePlate& plate : m_plates) {
    const int kind = plate.m_occupant ? plate.m_occupant->m_kind : 0;
    if (kind != plate.m_targetKind) return false;
  }
  return true;
}

void MinigameCeL1_3Wire::Update(float dt) {
  switch (m_state) {
    case kMoving:
      m_moveAnimator.Update(dt);
      if (!m_moveAnimator.m_playing) EndMove();
      break;
    case kAttacking: {
      // Waits for the mover's clip alone, then runs the same slide with its ends exchanged.
      WirePiece* moved = m_moveTo->m_occupant;
      if (!IsAnimationPlaying(moved ? moved->m_object : nullptr, "attack")) {
        StartMove(m_moveTo, m_moveFrom);
        m_state = kReturning;
      }
      break;
    }
    case kReturning:
      m_moveAnimator.Update(dt);
      if (!m_moveAnimator.m_playing) {
        // The second move exchanged the roles: the piece is back on "to".
        m_moveTo->m_occupant = m_moveFrom->m_occupant;
        m_moveFrom->m_occupant = nullptr;
        m_state = kWaiting;
        m_moveFrom = m_moveTo = nullptr;
      }
      break;
    case kFinishing:
      // Runs the fades that FinishNow built. The state is kSolved before Skip is called, so
      // IsCompleted already answers true during that call.
      if (!AdvanceRecordAnimators(m_pieces, &WirePiece::m_fade, dt)) {
        m_state = kSolved;
        Skip();
      }
      break;
    default:
      break;
  }
  cMinigameBase::Update(dt);
}

// Moves the objects to their solved plates and fades them in; the occupants stay as they were.
// Leaving kWaiting also shuts off further clicks.
void MinigameCeL1_3Wire::FinishNow() {
  if (m_state == kSolved) return;
  m_moveAnimator.Stop();
  for (size_t i = 0; i < m_pieces.size(); ++i) {
    WirePiece& piece = m_pieces[i];
    const cGameObject* click = m_plates[size_t(kWireSolvedPlate[i])].m_click;
    if (!piece.m_object || !click) continue;
    cMatrix4 world = piece.m_object->GetTransform().m_world;
    // The whole position comes from the click object, depth included, unlike in a slide.
    world.SetTranslationRow(click->GetTransform().m_world.GetTranslation());
    piece.m_object->GetTransform().SetWorldMatrix(world);
    BuildFadeInAnimation(piece.m_fade, piece.m_object, kWireSkipFadeSeconds);
  }
  PlayAnimation(this, "light_off");
  m_state = kFinishing;
}

// At the start the occupancy reads "b...cbcb...c.", with plate 0 on the left.
std::string MinigameCeL1_3Wire::DescribeState() const {
  std::string occupancy;
  for (const WirePlate& plate : m_plates)
    occupancy += !plate.m_occupant ? '.' : plate.m_occupant->m_kind == 1 ? 'c' : 'b';
  const int selected = IndexOf(m_selected);
  return cMinigameBase::DescribeState() + " state=" + std::to_string(m_state) +
         " sel=" + (selected < 0 ? std::string("-") : TwoDigits(selected)) + " occ=" + occupancy;
}
