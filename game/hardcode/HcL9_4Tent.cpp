/*
 * Runs a shell game as a state machine in Update: the ball's cup is lifted, the ball is hidden,
 * swap clips play one after another, and the player picks a cup. A wrong pick lifts the ball's cup
 * and begins another shuffle; the right one solves the puzzle. The phases that wait for a clip
 * poll m_currentClip, so whoever starts a clip has to store its name there. The cups return to
 * their places after each swap, so m_ballCup alone follows the ball. A requested skip waits for
 * the running clips to end before the puzzle is solved.
 */
#include "hardcode/HcL9_4Tent.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kTentSection = "hc_l9_4_tent";
constexpr const char* kLongSwapClip = "change_1_3";

// BuildShuffle passes the lower index first: cups 0 and 2 give "change_1_3".
std::string SwapClip(int a, int b) { return "change_" + IntToString(a + 1) + "_" + IntToString(b + 1); }
std::string LiftClip(int cup) { return "cat_up_" + IntToString(cup + 1); }

}  // namespace

HcL9_4Tent::HcL9_4Tent(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_openSound.SetByName(settings->GetValue(kTentSection, "sound", "open_cup"));
  m_moveSound.SetByName(settings->GetValue(kTentSection, "sound", "move"));
  m_moveLongSound.SetByName(settings->GetValue(kTentSection, "sound", "move_long"));
  m_finalSound.SetByName(settings->GetValue(kTentSection, "sound", "final"));
}

// Fewer than two cups make no game: nothing binds and the puzzle stays
// inert.
void HcL9_4Tent::GatherPieces() {
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  owner->CollectNumberedDescendants(m_cups, "cat_", 1);
  if (m_cups.size() < 2) {
    DK_WARNING("Puzzle \"%s\": %i cup(s), at least two needed; the cups stay still", kTentSection,
               static_cast<int>(m_cups.size()));
    m_cups.clear();
    return;
  }
  for (cGameObject* cup : m_cups) m_cupPositions.push_back(cup->GetTransform().m_local.GetTranslation());
  m_ball = owner->FindChildRecursive("ball");
  m_ballCup = 0;
  PlaceBall();
}

// An interrupted turn starts over from the ball's cup; a solved puzzle stays
// solved.
void HcL9_4Tent::OnLocationStart() {
  if (!m_started) GatherPieces();
  m_started = true;
  LoadState();
  cLocationForm* owner = GetOwner();
  // The clip was cut off when the location was left: it is set back to its start so the cups stand
  // in place, and the ball, hidden while shuffling, is shown again.
  if (owner && !m_currentClip.empty() && IsAnimationPlaying(owner, m_currentClip)) {
    SetAnimationProgress(owner, m_currentClip, 0.0f);
    StopAnimation(owner, m_currentClip);
    m_clips.clear();
    if (m_ball) m_ball->SetVisible(true);
  }
  // Overrides the waiting phase that SetState sets, so the ball's cup is lifted before the player
  // is asked again.
  if (m_phase != kSolved) m_phase = kTurnStart;
}

// Moves ballCup to its final cup before a single clip has played, so a save in mid-shuffle stores
// where the ball ends. With at least two cups the list holds at least one clip, since the target
// differs from the start; Update relies on this when it takes front().
std::deque<std::string> HcL9_4Tent::BuildShuffle(int cups, int& ballCup) {
  std::deque<std::string> clips;
  if (cups < 2) return clips;
  // The ball must end under another cup than it started from: with three cups 0 goes to 2, 1 to 0
  // and 2 to 1.
  const int target = ballCup == 0 ? cups - 1 : ballCup - 1;
  int lastA = -1, lastB = -1;
  for (int swaps = 0; swaps < kRandomSwaps;) {
    // Leaves room for a higher b: with three cups a is 0 or 1, and b is 1 or 2 after a 0, but 2
    // after a 1.
    const int a = Random() % (cups - 1);
    int b = a + 1;
    if (a + 1 < cups) b = a + 1 + Random() % (cups - a - 1);
    // Two cups have one pair only: it may come again.
    if (a == lastA && b == lastB && cups > 2) continue;
    if (ballCup == a)
      ballCup = b;
    else if (ballCup == b)
      ballCup = a;
    clips.push_back(SwapClip(a, b));
    lastA = a;
    lastB = b;
    ++swaps;
  }
  // If the random swaps leave the ball at 0 with target 2, one more "change_1_3" brings it there.
  if (ballCup != target) {
    clips.push_back(SwapClip(std::min(ballCup, target), std::max(ballCup, target)));
    ballCup = target;
  }
  return clips;
}

bool HcL9_4Tent::IsClipPlaying() const { return IsAnimationPlaying(GetOwner(), m_currentClip); }

// The swap sounds long across the first and third cups.
void HcL9_4Tent::PlayClipOnForm(const std::string& clip) {
  PlayAnimation(GetOwner(), clip);
  PlayPuzzleSound(clip == kLongSwapClip ? m_moveLongSound : m_moveSound);
  m_currentClip = clip;
}

// Sets a finished swap back to its start, which returns the cups to their own places before the
// next clip. Cup i thus keeps standing for place i, and later clips start from the same layout.
void HcL9_4Tent::RewindClipOnForm(const std::string& clip) {
  cLocationForm* owner = GetOwner();
  PlayAnimation(owner, clip);
  SetAnimationProgress(owner, clip, 0.0f);
  StopAnimation(owner, clip);
}

void HcL9_4Tent::LiftBallCup() {
  PlayPuzzleSound(m_openSound);
  m_currentClip = LiftClip(m_ballCup);
  PlayAnimation(m_cups[m_ballCup], m_currentClip);
  m_phase = kLiftingBallCup;
}

// Takes x and y from the cup's rest position; the ball keeps its own depth.
void HcL9_4Tent::PlaceBall() {
  if (!m_ball || m_ballCup < 0 || m_ballCup >= static_cast<int>(m_cupPositions.size())) return;
  cTransform& transform = m_ball->GetTransform();
  transform.m_local.m[3][0] = m_cupPositions[m_ballCup].x;
  transform.m_local.m[3][1] = m_cupPositions[m_ballCup].y;
  transform.m_worldDirty = true;
}

void HcL9_4Tent::Solve() {
  m_phase = kSolved;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("tent_done");
  PlayPuzzleSound(m_finalSound);
}

void HcL9_4Tent::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (!m_started || m_cups.empty()) return;
  switch (m_phase) {
    case kTurnStart:
      LiftBallCup();
      break;
    case kLiftingBallCup:
      if (IsClipPlaying()) break;
      if (m_skipRequested) {
        m_phase = kFinishingSkip;
        break;
      }
      if (m_ball) m_ball->SetVisible(false);
      m_clips = BuildShuffle(static_cast<int>(m_cups.size()), m_ballCup);
      PlayClipOnForm(m_clips.front());
      m_phase = kShuffling;
      break;
    case kShuffling:
      if (IsClipPlaying()) break;
      RewindClipOnForm(m_currentClip);
      m_clips.pop_front();
      if (!m_clips.empty()) {
        PlayClipOnForm(m_clips.front());
        break;
      }
      // The ball has to be moved before it is shown, or it would appear at its old cup.
      PlaceBall();
      if (m_ball) m_ball->SetVisible(true);
      if (m_skipRequested)
        LiftBallCup();
      else
        m_phase = kWaitingForPick;
      break;
    case kWaitingForPick:
      if (m_skipRequested) LiftBallCup();
      break;
    case kLiftingPicked:
      if (IsClipPlaying()) break;
      if (m_pickedCup != m_ballCup) {
        LiftBallCup();
        break;
      }
      Solve();
      EndSkipButton();
      break;
    case kFinishingSkip:
      if (!IsClipPlaying()) Solve();
      break;
    default:
      break;
  }
}

bool HcL9_4Tent::IsMouseOver() {
  if (m_phase != kWaitingForPick) return false;
  for (cGameObject* cup : m_cups)
    if (IsMouseOverShape(cup)) return true;
  return false;
}

void HcL9_4Tent::OnClick() {
  if (m_phase != kWaitingForPick || !IsPrimaryButtonPressed()) return;
  for (size_t i = 0; i < m_cups.size(); ++i) {
    if (!IsMouseOverShape(m_cups[i])) continue;
    m_currentClip = LiftClip(static_cast<int>(i));
    PlayAnimation(m_cups[i], m_currentClip);
    PlayPuzzleSound(m_openSound);
    m_pickedCup = static_cast<int>(i);
    m_phase = kLiftingPicked;
    return;
  }
}

bool HcL9_4Tent::TryHint() {
  if (m_phase != kWaitingForPick) return false;
  ShowPuzzleHintAt(m_cups[m_ballCup]);
  return true;
}

void HcL9_4Tent::GetState(std::string& state) {
  state = (m_phase == kSolved ? "*," : "") + IntToString(m_ballCup);
}

// A missing number, or one off the cups (a damaged text), keeps the ball
// where it is.
void HcL9_4Tent::SetState(const std::string& state) {
  if (state.empty()) return;
  const bool solved = state[0] == '*';
  m_phase = solved ? kSolved : kWaitingForPick;
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  // For "*,2" the cup is the second piece, for "2" the first.
  const size_t numberPiece = solved ? 1 : 0;
  if (numberPiece < pieces.size()) {
    const int cup = ParseInt(pieces[numberPiece]);
    if (cup >= 0 && cup < static_cast<int>(m_cups.size())) m_ballCup = cup;
  }
  PlaceBall();
}
