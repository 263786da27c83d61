/*
 * Drives up to three dials with digits 1 to 4 that open the safe when they match the code.
 * TurnDial stores the new digit at once, starts the clip and sets kTurning; Update notices the end
 * of the clip and moves on to kOpen or back to kIdle. Hovering and hints answer in kIdle alone. A
 * location variable, read afresh through IsOn, switches hovering, hints and saving on and off.
 */
#include "hardcode/HcL4Safe.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kSafeSection = "hc_l4_safe";
constexpr int kSafeStartDigits[HcL4Safe::kMaxDials] = {2, 4, 3};
constexpr int kSafeDigitCount = 4;

std::string SafeClip(int from, int to) { return "move_" + IntToString(from) + "_" + IntToString(to); }

}  // namespace

// Only the last three digits of the code count.
HcL4Safe::HcL4Safe(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_clickLeftSound.SetByName(settings->GetValue(kSafeSection, "sound", "click_left"));
  m_clickRightSound.SetByName(settings->GetValue(kSafeSection, "sound", "click_right"));
  m_rotateLeftSound.SetByName(settings->GetValue(kSafeSection, "sound", "rotate_left"));
  m_rotateRightSound.SetByName(settings->GetValue(kSafeSection, "sound", "rotate_right"));
  int code = ParseInt(settings->GetValue(kSafeSection, "param", "code"));
  // Fills the code from its last digit: 1432 gives 4, 3, 2 and drops the 1. A shorter code keeps 0
  // in front, so 32 gives 0, 3, 2.
  for (int i = 2; i >= 0 && code > 0; --i) {
    m_code[i] = code % 10;
    code /= 10;
  }
}

bool HcL4Safe::IsOn() { return GetLocationVariable("safe") == "1"; }

void HcL4Safe::OnLocationStart() {
  if (!m_gathered) {
    GatherDials();
    m_gathered = true;
  }
  LoadState();
}

void HcL4Safe::GatherDials() {
  m_dials.clear();
  cLocationForm* owner = GetOwner();
  for (size_t n = 1; owner && n <= kMaxDials; ++n) {
    const std::string number = IntToString(static_cast<int>(n));
    SafeDial dial;
    // A dial needs its five objects; the first number that lacks one ends the loop. TurnDial can
    // therefore use m_object without a check.
    dial.m_buttonUp = owner->FindChildRecursive("button_up_" + number);
    dial.m_buttonUpClick = owner->FindChildRecursive("button_up_" + number + "_click");
    dial.m_buttonDown = owner->FindChildRecursive("button_down_" + number);
    dial.m_buttonDownClick = owner->FindChildRecursive("button_down_" + number + "_click");
    dial.m_object = owner->FindChildRecursive("cylinder_" + number);
    if (!dial.m_buttonUp || !dial.m_buttonUpClick || !dial.m_buttonDown || !dial.m_buttonDownClick || !dial.m_object)
      break;
    dial.m_position = kSafeStartDigits[n - 1];
    m_dials.push_back(dial);
    // ShowDial reads m_dials, so the dial is added first.
    ShowDial(m_dials.size() - 1);
  }
}

// Posed at the end of the turn that leads to the digit.
void HcL4Safe::ShowDial(size_t index) {
  const SafeDial& dial = m_dials[index];
  const int digit = dial.m_position;
  if (digit < 1 || digit > kSafeDigitCount) return;
  // Digit 3 is the end of "move_2_3"; digit 1 is reached over the wrap and takes "move_4_1".
  SetObjectAnimationTime(dial.m_object, SafeClip(digit == 1 ? kSafeDigitCount : digit - 1, digit), 1.0f);
}

void HcL4Safe::TurnDial(size_t index, bool forward) {
  SafeDial& dial = m_dials[index];
  const int from = dial.m_position;
  // Both directions wrap: forward from 4 leads to 1, back from 1 leads to 4.
  const int to = forward ? (from == kSafeDigitCount ? 1 : from + 1) : (from == 1 ? kSafeDigitCount : from - 1);
  dial.m_position = to;
  const std::string clip = SafeClip(from, to);
  PlayAnimation(dial.m_object, clip);
  PlayPuzzleSound(forward ? m_rotateRightSound : m_rotateLeftSound);
  m_state = kTurning;
  // A handle and the clip name are kept because Update asks about this animation in later frames.
  m_turningObject = dial.m_object->GetHandle();
  m_turningClip = clip;
}

bool HcL4Safe::IsMouseOver() {
  if (!IsOn() || m_state != kIdle) return false;
  for (const SafeDial& dial : m_dials)
    if (IsMouseOverShape(dial.m_buttonUpClick) || IsMouseOverShape(dial.m_buttonDownClick)) return true;
  return false;
}

void HcL4Safe::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  for (size_t i = 0; i < m_dials.size(); ++i) {
    const SafeDial& dial = m_dials[i];
    if (IsMouseOverShape(dial.m_buttonUpClick)) {
      PlayAnimation(dial.m_buttonUp, "click");
      // The up button turns back, so 3 becomes 2.
      TurnDial(i, false);
      PlayPuzzleSound(m_clickLeftSound);
      return;
    }
    if (IsMouseOverShape(dial.m_buttonDownClick)) {
      PlayAnimation(dial.m_buttonDown, "click");
      TurnDial(i, true);
      PlayPuzzleSound(m_clickRightSound);
      return;
    }
  }
}

// The code is judged once per finished turn, with the cylinder at rest.
void HcL4Safe::Update(float dt) {
  if (m_state == kTurning && !IsAnimationPlaying(m_turningObject.Get(), m_turningClip)) {
    if (HcPiecesInPlace(m_dials, m_code)) {
      // In kOpen this branch is not entered again, so the event is not repeated, and the kIdle
      // tests turn away hovering and hints.
      m_state = kOpen;
      if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("safe_done");
    } else {
      m_state = kIdle;
    }
  }
  cHardcodeLogic::Update(dt);
}

// Down raises a digit, up lowers it: the hint names the straight way to the
// code digit, not the shorter one round the cycle.
bool HcL4Safe::TryHint() {
  if (!IsOn() || m_state != kIdle) return false;
  for (size_t i = 0; i < m_dials.size() && i < m_code.size(); ++i) {
    const SafeDial& dial = m_dials[i];
    if (dial.m_position == m_code[i]) continue;
    // At 1 with 4 wanted it points to the down button, three clicks, though one click up would
    // wrap to 4.
    cGameObject* target = dial.m_position < m_code[i] ? dial.m_buttonDownClick : dial.m_buttonUpClick;
    ShowPuzzleHintAt(target);
    return true;
  }
  return false;
}

void HcL4Safe::GetState(std::string& state) {
  // While switched off the text is empty, and SetState leaves the dials alone for an empty text,
  // so they keep the digits they had.
  state = IsOn() ? HcPositionsText(m_state == kOpen, m_dials) : std::string();
}

void HcL4Safe::SetState(const std::string& state) {
  if (state.empty()) return;
  m_state = state[0] == '*' ? kOpen : kIdle;
  HcApplyPositionsText(state, m_dials, 1, kSafeDigitCount, [this](size_t i) { ShowDial(i); });
}
