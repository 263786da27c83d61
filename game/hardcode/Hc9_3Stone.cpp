/*
 * Runs a swapping puzzle as a small state machine: Update drives the intro pulses, then
 * UpdateMoves, and Finish ends play in a solved or skipped phase. GatherPieces binds the scene
 * objects once and SetState places them. Each symbol has one animator, shared by its intro pulse
 * and its glides, so the intro must be over before a glide starts. m_ring, the index of a symbol's
 * place, is the truth about the layout: SwapSymbols changes it at once, the animation catches up,
 * and UpdateMoves locks a symbol whose m_ring equals its own index.
 */
#include "hardcode/Hc9_3Stone.h"

#include <cmath>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kStoneSection = "hc_9_3_stone";
constexpr int kStoneHintType = 2;
// Where symbols 1 to 9 sit on a first visit: none of them home.
constexpr int kStoneDefaultRings[] = {1, 7, 0, 2, 8, 6, 4, 3, 5};
constexpr float kGlideDepth = -20.0f;
constexpr float kGlideSettleSeconds = 0.0001f;

const cColorRGBA kStoneOpaqueWhite{1, 1, 1, 1};

cMatrix4 WithTranslation(cMatrix4 matrix, const cVector3& translation) {
  matrix.SetTranslationRow(translation);
  return matrix;
}

}  // namespace

Hc9_3Stone::Hc9_3Stone(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_selectSound.SetByName(settings->GetValue(kStoneSection, "sound", "select"));
  m_moveSound.SetByName(settings->GetValue(kStoneSection, "sound", "move"));
  m_rotateSound.SetByName(settings->GetValue(kStoneSection, "sound", "disc_rotate"));
  m_finalSound.SetByName(settings->GetValue(kStoneSection, "sound", "final"));
}

void Hc9_3Stone::OnLocationStart() {
  // Gathered once only: GatherPieces appends to m_places, so a second run would double the places.
  if (!m_started) GatherPieces();
  m_selected = -1;
  m_ringTurned = false;
  LoadState();
}

void Hc9_3Stone::GatherPieces() {
  m_started = true;
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  std::vector<cGameObject*> symbols, places, rings;
  owner->CollectNumberedDescendants(symbols, "symbol_", 1);
  owner->CollectNumberedDescendants(places, "ring_place_", 1);
  owner->CollectNumberedDescendants(rings, "ring_", 1);
  m_symbols.resize(symbols.size());
  for (size_t i = 0; i < symbols.size(); ++i) {
    // Indices count from 0, scene names from 1: m_symbols[0] goes with "click_1" and "light_1".
    const std::string number = IntToString(static_cast<int>(i) + 1);
    cAnimatedPiece& piece = m_symbols[i];
    piece.m_symbol = symbols[i];
    piece.m_clickShape = owner->FindChildRecursive("click_" + number);
    piece.m_light = owner->FindChildRecursive("light_" + number);
  }
  for (size_t i = 0; i < places.size(); ++i) m_places.push_back({places[i], i < rings.size() ? rings[i] : nullptr});
}

// Copies the local translation unchanged, so the symbol lands on its place only if both have the
// same parent space. The matrix is written directly, hence the dirty mark for the world matrix.
void Hc9_3Stone::PositionOnPlace(cAnimatedPiece& piece) {
  if (!IsPlace(piece.m_ring)) return;
  cTransform& transform = piece.m_symbol->GetTransform();
  transform.m_local.SetTranslationRow(m_places[piece.m_ring].m_place->GetTransform().m_local.GetTranslation());
  transform.m_worldDirty = true;
}

// Used where a symbol is home without its turn having been played: after a restore and after a
// skip.
void Hc9_3Stone::PoseRingTurned(int place) {
  PoseAtClipEnd(m_places[place].m_place, "move");
  PoseAtClipEnd(m_places[place].m_ring, "move");
}

void Hc9_3Stone::PlayRingTurn(int place) {
  PlayAnimation(m_places[place].m_place, "move");
  PlayAnimation(m_places[place].m_ring, "move");
}

// The glow fades in over the first half of the duration and out over the
// second, and is opaque again when the pulse ends.
void Hc9_3Stone::StartLightPulse(cKeyFrameAnimator& animator, cGameObject* object, float duration) {
  animator.Clear();
  animator.m_target = object;
  animator.m_colorMode = cKeyFrameAnimator::kColorSet;
  animator.m_useWorldMatrix = false;
  const cMatrix4 matrix = object->GetTransform().m_local;
  // The pulse is cut into 200 steps, 0.0075 s each for 1.5 s. The first loop sets keys for steps 0
  // to 98 and leaves time at step 99; the second adds a step before each key, so full opacity
  // falls on step 100, at 0.75 s, and zero on step 200, at 1.5 s.
  const float step = duration / 200.0f;
  float time = 0.0f;
  animator.m_keys.emplace_back(0.0f, matrix, cColorRGBA{1, 1, 1, 0});
  for (int i = 0; i <= 98; ++i) {
    animator.m_keys.emplace_back(time, matrix, cColorRGBA{1, 1, 1, i / 100.0f});
    time += step;
  }
  for (int n = 100; n >= 0; --n) {
    time += step;
    animator.m_keys.emplace_back(time, matrix, cColorRGBA{1, 1, 1, n / 100.0f});
  }
  animator.m_keys.emplace_back(duration, matrix, cColorRGBA{1, 1, 1, 0});
  // This last key restores the opacity, as selecting a symbol later only makes its glow visible
  // and does not touch its colour.
  animator.m_keys.emplace_back(duration + 0.01f, matrix, cColorRGBA{1, 1, 1, 1});
  animator.m_playing = true;
  animator.Update(0.0f);
}

// Each symbol floats to its new place in front of the stone, at a depth of
// its own, and settles there.
void Hc9_3Stone::StartGlide(int index) {
  cAnimatedPiece& piece = m_symbols[index];
  if (!IsPlace(piece.m_ring)) return;
  cKeyFrameAnimator& animator = piece.m_animator;
  animator.Clear();
  animator.m_target = piece.m_symbol;
  // The whole start matrix goes into each key with only its translation replaced, so rotation and
  // scale stay as they are.
  const cMatrix4 start = piece.m_symbol->GetTransform().m_local;
  const cVector3 from = start.GetTranslation();
  const cVector3 to = m_places[piece.m_ring].m_place->GetTransform().m_local.GetTranslation();
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  // A steady speed, so the time grows with the distance: 300 units take 0.5 s.
  const float seconds = std::sqrt(dx * dx + dy * dy + dz * dz) / kGlideUnitsPerSecond;
  // Symbol index 3 flies at depth -23 and index 4 at -24, so two crossing symbols do not share a
  // depth. The last key, 0.0001 s after arrival, drops the symbol to its place's own depth.
  const float depth = kGlideDepth - static_cast<float>(index);
  animator.m_keys.emplace_back(0.0f, WithTranslation(start, {from.x, from.y, depth}), kStoneOpaqueWhite);
  animator.m_keys.emplace_back(seconds, WithTranslation(start, {to.x, to.y, depth}), kStoneOpaqueWhite);
  animator.m_keys.emplace_back(seconds + kGlideSettleSeconds, WithTranslation(start, to), kStoneOpaqueWhite);
  animator.m_playing = true;
  animator.Update(0.0f);
  piece.m_moving = true;
}

void Hc9_3Stone::SwapSymbols(int a, int b) {
  const int count = static_cast<int>(m_symbols.size());
  if (a < 0 || b < 0 || a >= count || b >= count) return;
  // The swap has to come first, because StartGlide reads the target from m_ring.
  std::swap(m_symbols[a].m_ring, m_symbols[b].m_ring);
  StartGlide(a);
  StartGlide(b);
}

void Hc9_3Stone::Update(float dt) {
  cHardcodeLogic::Update(dt);
  // Only a stone still waiting for its intro starts the pulses; SetState moves the phase on when
  // it gets a saved text. Clicks are refused until kPlaying.
  if (m_phase == kIntroWaiting) {
    for (cAnimatedPiece& piece : m_symbols) {
      if (!piece.m_light) continue;
      StartLightPulse(piece.m_animator, piece.m_light, kIntroPulseSeconds);
      piece.m_light->SetVisible(true);
    }
    m_phase = kIntroPlaying;
  } else if (m_phase == kIntroPlaying) {
    bool pulsing = false;
    for (cAnimatedPiece& piece : m_symbols) {
      // Symbols without a glow were never started and are passed over; if there are none with a
      // glow, play begins on the next update.
      if (!piece.m_animator.m_playing) continue;
      piece.m_animator.Update(dt);
      if (piece.m_animator.m_playing)
        pulsing = true;
      else if (piece.m_light)
        piece.m_light->SetVisible(false);
    }
    if (!pulsing) m_phase = kPlaying;
  } else if (m_phase == kPlaying) {
    UpdateMoves(dt);
  }
}

// Locked symbols ride along with their turning places; the stone is solved
// once no ring turns any more and every symbol is home.
void Hc9_3Stone::UpdateMoves(float dt) {
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    cAnimatedPiece& piece = m_symbols[i];
    if (!piece.m_moving) continue;
    piece.m_animator.Update(dt);
    if (piece.m_animator.m_playing) continue;
    piece.m_moving = false;
    // Puts out the glow that OnClick left burning during the flight.
    if (piece.m_light) piece.m_light->SetVisible(false);
    // Index and place number must agree: the symbol at index 4 is home on place index 4, that is
    // "symbol_5" on "ring_place_5".
    piece.m_home = piece.m_ring == static_cast<int>(i);
    if (!piece.m_home) continue;
    PlayPuzzleSound(m_rotateSound);
    PlayRingTurn(piece.m_ring);
    m_ringTurned = true;
  }
  // Set by the first lock and kept until the location starts again, so from then on each update
  // looks for turning rings and for the solution.
  if (!m_ringTurned) return;
  bool turning = false;
  for (cAnimatedPiece& piece : m_symbols) {
    if (!IsPlace(piece.m_ring)) continue;
    const RingPlace& place = m_places[piece.m_ring];
    if (!IsObjectAnimating(place.m_place) && !IsObjectAnimating(place.m_ring)) continue;
    PositionOnPlace(piece);
    turning = true;
  }
  // The last symbol is already home while its ring still turns, so the solved test waits for the
  // clips to end.
  if (turning) return;
  for (const cAnimatedPiece& piece : m_symbols)
    if (!piece.m_home) return;
  EndSkipButton();
  Finish(kSolved);
}

void Hc9_3Stone::Finish(int phase) {
  PlayPuzzleSound(m_finalSound);
  // Leaving kPlaying stops UpdateMoves, so the solution is not found again on the next update. The
  // phase changes before the event, so whatever handles it sees a finished stone.
  m_phase = phase;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
}

// Symbols in flight or locked are not free, so a glide can't be redirected and a solved place
// can't be broken up. The lowest index wins where click shapes overlap.
int Hc9_3Stone::FindFreeSymbolUnderCursor() const {
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    const cAnimatedPiece& piece = m_symbols[i];
    if (!piece.m_moving && !piece.m_home && IsMouseOverShape(piece.m_clickShape)) return static_cast<int>(i);
  }
  return -1;
}

bool Hc9_3Stone::IsMouseOver() { return m_phase == kPlaying && FindFreeSymbolUnderCursor() >= 0; }

// A click that hits no free symbol keeps the selection.
void Hc9_3Stone::OnClick() {
  if (m_phase != kPlaying || !IsPrimaryButtonPressed()) return;
  const int hit = FindFreeSymbolUnderCursor();
  if (hit < 0) return;
  cGameObject* light = m_symbols[hit].m_light;
  // Three cases: the first click selects, a click on the selected symbol deselects it, and a click
  // on another one swaps the two.
  if (m_selected < 0) {
    PlayPuzzleSound(m_selectSound);
    m_selected = hit;
    if (light) light->SetVisible(true);
  } else if (m_selected == hit) {
    PlayPuzzleSound(m_selectSound);
    if (light) light->SetVisible(false);
    m_selected = -1;
  } else {
    PlayPuzzleSound(m_moveSound);
    SwapSymbols(m_selected, hit);
    m_selected = -1;
    // The first symbol's glow is on since its selection; now both glow until their glides end.
    if (light) light->SetVisible(true);
  }
}

// Points at the place the first stray symbol belongs on; the effect follows
// where it sits now.
bool Hc9_3Stone::TryHint() {
  // In the first layout symbol 1 sits on place index 1, so the hint shows at "ring_place_1" and
  // the effect follows at "ring_place_2" half a second later. It returns true for a stray symbol
  // even without a hint button, and false once all are home.
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    const cAnimatedPiece& piece = m_symbols[i];
    if (piece.m_home) continue;
    cHintButtonBase* hint = GetPuzzleHintButton();
    if (hint && IsPlace(static_cast<int>(i)))
      hint->ShowHintAt(kStoneHintType, GetObjectWorldPosition(m_places[i].m_place), std::string());
    if (hint && IsPlace(piece.m_ring))
      hint->ScheduleHintEffectAt(GetObjectWorldPosition(m_places[piece.m_ring].m_place), kHintEffectDelay);
    return true;
  }
  return false;
}

// Every stray symbol goes home, so that the stone saves and restores solved.
void Hc9_3Stone::Skip() {
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    cAnimatedPiece& piece = m_symbols[i];
    if (piece.m_home) continue;
    if (piece.m_light) piece.m_light->SetVisible(false);
    // Stops a glide or an intro pulse in progress, which would otherwise still hold keys for the
    // old move.
    piece.m_animator.Clear();
    piece.m_moving = false;
    piece.m_ring = static_cast<int>(i);
    piece.m_home = true;
    if (!IsPlace(piece.m_ring)) continue;
    // The place is posed first, since "move" may shift it and PositionOnPlace copies its
    // translation.
    PoseRingTurned(piece.m_ring);
    PositionOnPlace(piece);
  }
  m_selected = -1;
  Finish(kSkipped);
}

// Writes the solved flag and then each symbol's place index, so a first layout gives "0 1 7 0 2 8
// 6 4 3 5". m_ring changes when a swap starts, so a save during a glide already holds the new
// places. A skipped stone is written like a solved one.
void Hc9_3Stone::GetState(std::string& state) {
  state = m_phase == kSolved || m_phase == kSkipped ? "1" : "0";
  for (const cAnimatedPiece& piece : m_symbols) state += " " + IntToString(piece.m_ring);
}

// A ring off the places (a damaged text) positions nothing.
void Hc9_3Stone::SetState(const std::string& state) {
  std::vector<std::string> pieces;
  // An empty text leaves the phase alone, so a new stone still plays its intro, and the symbols
  // take the default places.
  if (!state.empty()) {
    SplitString(state, " ", pieces);
    m_phase = state[0] == '1' ? kSolved : kPlaying;
  }
  bool allHome = true;
  for (size_t i = 0; i < m_symbols.size(); ++i) {
    cAnimatedPiece& piece = m_symbols[i];
    if (piece.m_light) piece.m_light->SetVisible(false);
    // Word 0 is the flag, so symbol index i reads word i + 1. Symbols beyond both the text and the
    // nine defaults keep the place they had.
    if (i + 1 < pieces.size())
      piece.m_ring = ParseInt(pieces[i + 1]);
    else if (i < std::size(kStoneDefaultRings))
      piece.m_ring = kStoneDefaultRings[i];
    piece.m_home = piece.m_ring == static_cast<int>(i);
    allHome = allHome && piece.m_home;
    if (piece.m_moving) {
      piece.m_animator.Clear();
      piece.m_moving = false;
    }
    if (!IsPlace(piece.m_ring)) continue;
    if (piece.m_home) PoseRingTurned(piece.m_ring);
    PositionOnPlace(piece);
  }
  // The layout outranks a leading "0": with all symbols home there is nothing left to play.
  if (allHome) m_phase = kSolved;
}
