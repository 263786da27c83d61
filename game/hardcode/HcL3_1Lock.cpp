/*
 * Runs a lock of eight-position rings and a separate display that mirrors it. A click changes a
 * ring's value at once and starts its clip; Update waits until the rings are still, compares the
 * values with the correct code and on a match raises "unlocked" and saves. The two classes share
 * no pointers: the lock writes its digits to a location variable when the player leaves, and the
 * display polls that variable. OnLocationStart has to come first in both, since it collects the
 * rings the other methods walk.
 */
#include "hardcode/HcL3_1Lock.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kBeadSection = "hc_l3_1_lock";
constexpr const char* kBeadLocation = "location_3_1";
// Written by the lock in OnLocationLeave and read by the display, so both have to use this one
// name.
constexpr const char* kBeadVariable = "__lock_code";

// Where the code is published; null without the location's record.
LocationFormProfile* BeadCodeRecord() {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile ? profile->FindLocation(kBeadLocation) : nullptr;
}

std::string BeadClip(int from, int to) { return "move_" + IntToString(from) + "_" + IntToString(to); }

}  // namespace

void PoseBeadRing(cGameObject* ring, int value) {
  // Position 3 is shown as the end of "move_2_3". Adding kPositions - 1 keeps the remainder from
  // going negative: 0 gives 7 and the clip "move_7_0".
  PoseAtClipEnd(ring, BeadClip((value + HcL3_1Lock::kPositions - 1) % HcL3_1Lock::kPositions, value));
}

// A code shorter than the ring count is allowed: "35" on four rings reads as 3, 5, 0, 0.
int BeadValueOf(const std::string& code, size_t index) {
  if (index >= code.size() || code[index] < '0' || code[index] > '7') return 0;
  return code[index] - '0';
}

HcL3_1Lock::HcL3_1Lock(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_correctCode = settings->GetValue(kBeadSection, "param", "correct_code");
  m_startingCode = settings->GetValue(kBeadSection, "param", "starting_code");
  m_clickUp.SetByName(settings->GetValue(kBeadSection, "sound", "click_up"));
  m_clickDown.SetByName(settings->GetValue(kBeadSection, "sound", "click_down"));
  m_victory.SetByName(settings->GetValue(kBeadSection, "sound", "victory"));
}

void HcL3_1Lock::OnLocationStart() {
  cLocationForm* owner = GetOwner();
  if (!m_bound && owner) {
    std::vector<cGameObject*> rings, ups, downs;
    owner->CollectNumberedDescendants(rings, "part_", 1);
    owner->CollectNumberedDescendants(ups, "button_up_", 1);
    owner->CollectNumberedDescendants(downs, "button_down_", 1);
    for (size_t i = 0; i < rings.size(); ++i) {
      BeadPart part;
      part.m_ring = rings[i];
      part.m_up = i < ups.size() ? ups[i] : nullptr;
      part.m_down = i < downs.size() ? downs[i] : nullptr;
      part.m_click = owner->FindChildRecursive("click_" + IntToString(static_cast<int>(i + 1)));
      m_parts.push_back(part);
      // Missing buttons are left out, so an index in m_buttons does not tell the ring;
      // FindHintButton therefore looks a button up by its pointer.
      for (cGameObject* button : {part.m_up, part.m_down})
        if (button) m_buttons.push_back({BeadButton::kNormal, button});
    }
    // Set only with an owner at hand, so a start without one can try again later, and the parts
    // are never collected twice.
    m_bound = true;
  }
  // SetState fills the parts, so they have to be collected by now.
  LoadState();
}

std::string HcL3_1Lock::CodeText() const {
  std::string text;
  for (const BeadPart& part : m_parts) text += static_cast<char>('0' + part.m_value);
  return text;
}

void HcL3_1Lock::GetState(std::string& state) { state = m_solved ? std::string("*") : CodeText(); }

void HcL3_1Lock::SetState(const std::string& state) {
  if (state == "*") {
    m_solved = true;
    return;
  }
  const std::string& code = state.empty() ? m_startingCode : state;
  for (size_t i = 0; i < m_parts.size(); ++i) {
    m_parts[i].m_value = BeadValueOf(code, i);
    PoseBeadRing(m_parts[i].m_ring, m_parts[i].m_value);
  }
}

bool HcL3_1Lock::IsMouseOver() {
  if (m_solved) return false;
  for (const BeadButton& button : m_buttons)
    if (IsMouseOverShape(button.m_button)) return true;
  for (const BeadPart& part : m_parts)
    if (IsMouseOverShape(part.m_click)) return true;
  return false;
}

// A ring that still turns takes no click.
void HcL3_1Lock::OnClick() {
  if (m_solved || !IsPrimaryButtonPressed()) return;
  for (BeadPart& part : m_parts) {
    if (IsObjectAnimating(part.m_ring)) continue;
    if (IsMouseOverShape(part.m_up)) {
      const int next = (part.m_value + 1) % kPositions;
      // The clip is named after the old value, so it is chosen before m_value changes; from 7 the
      // ring goes on to 0 with "move_7_0".
      PlayAnimation(part.m_ring, BeadClip(part.m_value, next));
      part.m_value = next;
      PlayPuzzleSound(m_clickUp);
      return;
    }
    if (IsMouseOverShape(part.m_down) || IsMouseOverShape(part.m_click)) {
      // The step up to the current position, played backwards.
      const int previous = (part.m_value + kPositions - 1) % kPositions;
      const std::string clip = BeadClip(previous, part.m_value);
      if (part.m_ring) {
        // From 3 the clip is "move_2_3": it is started, put almost at its end and then turned
        // backwards, so the ring goes from 3 to 2.
        cGameObjectAnimation& animation = part.m_ring->GetAnimation();
        animation.Play(clip);
        animation.SetProgress(clip, 0.99f);
        animation.SetForwardIfCurrent(clip, false);
      }
      part.m_value = previous;
      PlayPuzzleSound(m_clickDown);
      return;
    }
  }
}

// m_look remembers the last pose, so a clip is posed on a change of look and not on every Update.
void HcL3_1Lock::SetButtonLook(BeadButton& button, bool hovered, bool pressed) {
  if (hovered && pressed) {
    if (button.m_look != BeadButton::kPressed) PoseAtClipEnd(button.m_button, "button_click");
    button.m_look = BeadButton::kPressed;
  } else if (hovered) {
    if (button.m_look != BeadButton::kHovered) PoseAtClipEnd(button.m_button, "button_bead");
    button.m_look = BeadButton::kHovered;
  } else if (button.m_look != BeadButton::kNormal) {
    button.m_look = BeadButton::kNormal;
    SetObjectAnimationTime(button.m_button, "button_bead", 0.0f);
  }
}

bool HcL3_1Lock::IsCodeSet() const {
  for (size_t i = 0; i < m_parts.size() && i < m_correctCode.size(); ++i)
    if (m_parts[i].m_value != m_correctCode[i] - '0') return false;
  return true;
}

// Judged once no ring turns any more: a ring that lacks the button its next
// step needs does not count as set.
void HcL3_1Lock::Update(float dt) {
  cHardcodeLogic::Update(dt);
  const cInputManager* input = GetInputManager();
  const bool pressed = !m_solved && input && input->GetState(cInputManager::kMouse).IsDown(0);
  // Runs before the early return below: once solved, hovered and pressed are both false, which
  // lets the buttons fall back to their normal look.
  for (BeadButton& button : m_buttons) SetButtonLook(button, !m_solved && IsMouseOverShape(button.m_button), pressed);
  if (m_solved || !m_bound) return;
  for (const BeadPart& part : m_parts)
    if (IsObjectAnimating(part.m_ring)) return;
  if (!IsCodeSet()) return;
  // Set before the event and the save: GetState then writes "*", and later Updates return early,
  // so the event is not raised again.
  m_solved = true;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("unlocked");
  PlayPuzzleSound(m_victory);
  SaveState();
}

// Rings past the end of the correct code have no target.
int HcL3_1Lock::FindHintButton() const {
  // Works on the first wrong ring and takes the direct way, not the shorter one round the wrap: at
  // 1 with 7 wanted it names the up button, six steps, although two steps down would do.
  for (size_t i = 0; i < m_parts.size() && i < m_correctCode.size(); ++i) {
    const int correct = m_correctCode[i] - '0';
    if (m_parts[i].m_value == correct) continue;
    const cGameObject* wanted = correct < m_parts[i].m_value ? m_parts[i].m_down : m_parts[i].m_up;
    for (size_t b = 0; b < m_buttons.size(); ++b)
      if (wanted && m_buttons[b].m_button == wanted) return static_cast<int>(b);
    return -1;
  }
  return -1;
}

bool HcL3_1Lock::TryHint() {
  if (m_solved) return false;
  const int index = FindHintButton();
  if (index < 0) return false;
  ShowPuzzleHintAt(m_buttons[index].m_button);
  return true;
}

void HcL3_1Lock::OnLocationLeave() {
  // Publishes the digits even after solving, when GetState would give "*".
  if (LocationFormProfile* record = BeadCodeRecord()) record->m_variables[kBeadVariable] = CodeText();
  SaveState();
}

HcL3_1LockDisplay::HcL3_1LockDisplay(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}

void HcL3_1LockDisplay::OnLocationStart() {
  if (!m_bound) {
    if (cLocationForm* owner = GetOwner()) owner->CollectNumberedDescendants(m_parts, "part_", 1);
    m_bound = true;
  }
  if (const LocationFormProfile* record = BeadCodeRecord()) m_code = record->GetVariable(kBeadVariable);
  // Kept apart from m_code, because ShowCode replaces an empty m_code with the starting code.
  // OnInput compares with m_taken; comparing with m_code would pose the rings again on each pass
  // while nothing is published.
  m_taken = m_code;
  ShowCode();
}

bool HcL3_1LockDisplay::OnInput() {
  const LocationFormProfile* record = BeadCodeRecord();
  if (!record) return true;
  const std::string published = record->GetVariable(kBeadVariable);
  if (published != m_taken) {
    m_code = m_taken = published;
    ShowCode();
  }
  return true;
}

void HcL3_1LockDisplay::ShowCode() {
  if (m_code.empty()) m_code = GetCustomLogicSettings()->GetValue(kBeadSection, "param", "starting_code");
  for (size_t i = 0; i < m_parts.size(); ++i) PoseBeadRing(m_parts[i], BeadValueOf(m_code, i));
}
