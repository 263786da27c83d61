/*
 * Runs a puzzle in which a click flips a finger between bent and straight together with a linked
 * one, until the whole hand is straight. OnClick flips the flags at once and starts clips on one
 * shared object; Update waits for that object to rest, then raises "complete" and saves. Hints
 * work on text instead: GetState writes the flags as 0 and 1, and FindFirstMove searches from
 * there for the shortest way.
 */
#include "hardcode/HcL4_5Fingers.h"

#include <deque>
#include <set>
#include <utility>

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kFingersSection = "hc_l4_5_fingers";
constexpr const char* kFingersGoal = "1111";
// The finger that moves with each one (indices from 0): 1 moves 3, 2 moves
// 3, 3 moves 2, 4 moves 1.
constexpr int kFingerLinks[] = {2, 2, 1, 0};
constexpr int kFingerLinkCount = sizeof(kFingerLinks) / sizeof(kFingerLinks[0]);

// A finger outside the table has no link; the -1 is refused by FlipFingerChar and by the check in
// OnClick.
int LinkedFinger(int finger) { return finger >= 0 && finger < kFingerLinkCount ? kFingerLinks[finger] : -1; }

void FlipFingerChar(std::string& text, int index) {
  if (index < 0 || static_cast<size_t>(index) >= text.size()) return;
  text[index] = text[index] == '0' ? '1' : '0';
}

}  // namespace

HcL4_5Fingers::HcL4_5Fingers(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_bendSound.SetByName(settings->GetValue(kFingersSection, "sound", "bend"));
  m_unbendSound.SetByName(settings->GetValue(kFingersSection, "sound", "unbend"));
  m_bendUnbendSound.SetByName(settings->GetValue(kFingersSection, "sound", "bend_unbend"));
  m_finishSound.SetByName(settings->GetValue(kFingersSection, "sound", "finish"));
}

void HcL4_5Fingers::OnLocationStart() {
  if (!m_started) {
    if (cLocationForm* owner = GetOwner()) {
      std::vector<cGameObject*> objects;
      owner->CollectNumberedDescendants(objects, "finger_", 1);
      for (cGameObject* object : objects) m_fingers.push_back({object, false});
      m_animHolder = owner->FindChildRecursive("anim");
    }
    m_started = true;
  }
  LoadState();
}

bool HcL4_5Fingers::IsBusy() const { return m_animHolder && IsObjectAnimating(m_animHolder); }

void HcL4_5Fingers::ToggleFinger(int finger, bool instant) {
  if (finger < 0 || static_cast<size_t>(finger) >= m_fingers.size()) return;
  FingerRecord& record = m_fingers[finger];
  // Named from the flag before it flips: a bent first finger plays "finger_1_unbend" and becomes
  // straight. The flag changes even where there is nothing to animate.
  const std::string clip = "finger_" + IntToString(finger + 1) + (record.m_straight ? "_bend" : "_unbend");
  record.m_straight = !record.m_straight;
  if (!m_animHolder) return;
  PlayAnimation(m_animHolder, clip);
  if (instant) SetAnimationToEnd(m_animHolder, clip);
}

bool HcL4_5Fingers::IsMouseOver() {
  if (m_solved) return false;
  return FindPartUnderCursor(m_fingers, &FingerRecord::m_object) >= 0;
}

void HcL4_5Fingers::OnClick() {
  if (m_solved || IsBusy() || !IsPrimaryButtonPressed()) return;
  const int finger = FindPartUnderCursor(m_fingers, &FingerRecord::m_object);
  if (finger < 0) return;
  // Both old positions are noted before the flips, as the sound depends on them: with finger 1
  // straight and finger 3 bent, a click on 1 bends one and unbends the other, which has its own
  // sound.
  const bool clickedWasStraight = m_fingers[finger].m_straight;
  bool linkedWasStraight = false;
  const int linked = LinkedFinger(finger);
  if (linked >= 0 && static_cast<size_t>(linked) < m_fingers.size()) {
    linkedWasStraight = m_fingers[linked].m_straight;
    ToggleFinger(linked, false);
  }
  ToggleFinger(finger, false);
  bool allStraight = true;
  for (const FingerRecord& record : m_fingers) allStraight = allStraight && record.m_straight;
  if (allStraight)
    PlayPuzzleSound(m_finishSound);
  else if (clickedWasStraight != linkedWasStraight)
    PlayPuzzleSound(m_bendUnbendSound);
  else
    PlayPuzzleSound(clickedWasStraight ? m_bendSound : m_unbendSound);
}

// Declared once the clips have ended.
void HcL4_5Fingers::Update(float dt) {
  cHardcodeLogic::Update(dt);
  // An empty hand has to be turned away here, or the loop would find nothing bent and solve the
  // puzzle.
  if (m_solved || !m_started || IsBusy() || m_fingers.empty()) return;
  for (const FingerRecord& record : m_fingers)
    if (!record.m_straight) return;
  // Set before SaveState so that GetState writes "*"; it also keeps the event from being raised
  // again.
  m_solved = true;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  SaveState();
}

// Does to the text what OnClick does to the flags and has to stay in step with it, or hints would
// mislead. Finger 0 on "0000" flips places 2 and 0 and gives "1010".
std::string HcL4_5Fingers::ApplyClick(const std::string& text, int finger) {
  std::string result = text;
  FlipFingerChar(result, LinkedFinger(finger));
  FlipFingerChar(result, finger);
  return result;
}

// The start itself is never compared with the goal; at equal length the
// first found in queue order wins, which at the first level is the lowest
// finger.
int HcL4_5Fingers::FindFirstMove(const std::string& start, int fingerCount) {
  // Breadth-first search; each queue entry carries the first click of its path, -1 for the start.
  // From "1100" no single click wins, but 0 gives "0110" and then 3 gives "1111", so 0 is
  // returned. Texts seen before are not queued again, so the search ends. With four fingers a
  // click flips two, so a text with an odd number of 1s cannot reach the goal and yields -1.
  std::set<std::string> visited{start};
  std::deque<std::pair<int, std::string>> queue{{-1, start}};
  while (!queue.empty()) {
    const auto [move, text] = queue.front();
    queue.pop_front();
    for (int finger = 0; finger < fingerCount; ++finger) {
      const int first = move == -1 ? finger : move;
      std::string next = ApplyClick(text, finger);
      if (next == kFingersGoal) return first;
      if (visited.insert(next).second) queue.emplace_back(first, std::move(next));
    }
  }
  return -1;
}

bool HcL4_5Fingers::TryHint() {
  if (m_solved) return false;
  std::string text;
  GetState(text);
  const int finger = FindFirstMove(text, static_cast<int>(m_fingers.size()));
  if (finger < 0) return false;
  ShowPuzzleHintAt(m_fingers[finger].m_object);
  return true;
}

void HcL4_5Fingers::GetState(std::string& state) {
  if (m_solved) {
    state = "*";
    return;
  }
  state.clear();
  for (const FingerRecord& record : m_fingers) state += record.m_straight ? '1' : '0';
}

void HcL4_5Fingers::SetState(const std::string& state) {
  if (state == "*") {
    m_solved = true;
    return;
  }
  for (size_t i = 0; i < m_fingers.size(); ++i) {
    // Places past the end of the text read as bent; fingers already in position are not toggled.
    const bool straight = i < state.size() && state[i] == '1';
    if (m_fingers[i].m_straight != straight) ToggleFinger(static_cast<int>(i), true);
  }
}
