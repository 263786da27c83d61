/*
 * Works a row of digit wheels and a lever that submits them. A click changes the data at once,
 * starts a clip and hands it to Await, which puts the register in kWaiting. Update watches that
 * one clip, and its name decides what follows: the end of "down" has the wheels compared with
 * m_code, while the end of a wheel clip or of "up" returns to kIdle.
 */
#include "hardcode/HcL2Cashbox.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kCashboxSection = "hc_l2_cashbox";
// The digits the wheels show before a saved state is applied, one for each possible wheel.
constexpr int kCashboxStartDigits[HcL2Cashbox::kMaxWheels] = {6, 1, 2};

std::string CashboxClip(int from, int to) { return "move_" + IntToString(from) + "_" + IntToString(to); }

}  // namespace

// Only the last three digits of the code count.
HcL2Cashbox::HcL2Cashbox(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  int code = ParseInt(settings->GetValue(kCashboxSection, "param", "code"));
  // Digits are taken from the right, so a short code is padded with zeros on the left: 47 becomes
  // 0, 4, 7. A code of zero or less leaves 0, 0, 0.
  for (int i = 2; i >= 0 && code > 0; --i) {
    m_code[i] = code % 10;
    code /= 10;
  }
  m_rotateSound.SetByName(settings->GetValue(kCashboxSection, "sound", "rotate"));
  m_leverSound.SetByName(settings->GetValue(kCashboxSection, "sound", "lever"));
  m_ticketSound.SetByName(settings->GetValue(kCashboxSection, "sound", "ticket"));
}

bool HcL2Cashbox::IsOn() { return GetLocationVariable("cashbox_on") == "1"; }

void HcL2Cashbox::OnLocationStart() {
  if (!m_gathered) GatherPieces();
  LoadState();
}

void HcL2Cashbox::GatherPieces() {
  m_wheels.clear();
  cLocationForm* owner = GetOwner();
  for (size_t n = 1; owner && n <= kMaxWheels; ++n) {
    CashboxWheel wheel;
    wheel.m_clickArea = owner->FindChildRecursive("click_" + IntToString(static_cast<int>(n)));
    wheel.m_object = owner->FindChildRecursive("part_" + IntToString(static_cast<int>(n)));
    // Stopping at the first gap keeps wheel i lined up with digit i of the code.
    if (!wheel.m_clickArea || !wheel.m_object) break;
    wheel.m_position = kCashboxStartDigits[n - 1];
    m_wheels.push_back(wheel);
    // The wheel must already be in the list, since PoseWheel reads it from there.
    PoseWheel(m_wheels.size() - 1);
  }
  m_lever = owner ? owner->FindChildRecursive("handle_1") : nullptr;
  SetObjectAnimationTime(this, "up", 1.0f);
  m_gathered = true;
}

void HcL2Cashbox::PoseWheel(size_t index) {
  const CashboxWheel& wheel = m_wheels[index];
  const int digit = wheel.m_position;
  // The pose comes from the clip that arrives at the digit: 6 uses "move_5_6", and 0 wraps round
  // to "move_9_0".
  SetObjectAnimationTime(wheel.m_object, CashboxClip(digit == 0 ? 9 : digit - 1, digit), 1.0f);
}

void HcL2Cashbox::Await(cGameObject* object, const std::string& clip) {
  m_state = kWaiting;
  // A handle is kept instead of the bare pointer, and a null object gives an empty handle.
  m_awaitedObject = object ? object->GetHandle() : cGameObjectHandle();
  m_awaitedClip = clip;
}

void HcL2Cashbox::AdvanceWheel(size_t index) {
  CashboxWheel& wheel = m_wheels[index];
  // The caller has already raised the position, so it is one past the digit on show. From 6 it is
  // 7 and the clip is "move_6_7"; from 9 it is 10, which is set to 0 before the clip "move_9_0" is
  // named.
  const int raised = wheel.m_position;
  if (raised == 10) wheel.m_position = 0;
  const std::string clip = CashboxClip(raised - 1, wheel.m_position);
  PlayAnimation(wheel.m_object, clip);
  Await(wheel.m_object, clip);
}

bool HcL2Cashbox::IsMouseOver() {
  if (!IsOn() || m_state != kIdle) return false;
  return FindPartUnderCursor(m_wheels, &CashboxWheel::m_clickArea) >= 0 || IsMouseOverShape(m_lever);
}

void HcL2Cashbox::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  // The lever is tested first and wins where it overlaps a wheel.
  if (IsMouseOverShape(m_lever)) {
    PlayAnimation(this, "down");
    PlayPuzzleSound(m_leverSound);
    Await(this, "down");
    return;
  }
  const int wheel = FindPartUnderCursor(m_wheels, &CashboxWheel::m_clickArea);
  if (wheel < 0) return;
  ++m_wheels[wheel].m_position;
  AdvanceWheel(static_cast<size_t>(wheel));
  PlayPuzzleSound(m_rotateSound);
}

// A wrong pull keeps the register waiting until the lever is up again.
void HcL2Cashbox::Update(float dt) {
  if (m_state == kWaiting && !IsAnimationPlaying(m_awaitedObject.Get(), m_awaitedClip)) {
    if (m_awaitedClip != "down") {
      m_state = kIdle;
    } else if (HcPiecesInPlace(m_wheels, m_code)) {
      // GetState writes the open mark from m_state, so this has to come before SaveState below.
      m_state = kOpen;
      GetLocationVariable("cashbox_done") = "true";
      PlayPuzzleSound(m_ticketSound);
      SaveState();
    } else {
      SayHeroinePhrase("wrong_number");
      // The awaited object is still the register and the state still kWaiting, so changing the
      // clip name is enough for this same branch to return to kIdle later.
      m_awaitedClip = "up";
      PlayAnimation(this, "up");
    }
  }
  cHardcodeLogic::Update(dt);
}

bool HcL2Cashbox::TryHint() {
  if (!IsOn() || m_state != kIdle) return false;
  // The lever is the target only when no wheel is off. With wheels at 6, 1, 2 and a code of 6, 4,
  // 2 the hint goes to the second wheel.
  cGameObject* target = m_lever;
  for (size_t i = 0; i < m_wheels.size() && i < m_code.size(); ++i)
    if (m_wheels[i].m_position != m_code[i]) {
      target = m_wheels[i].m_clickArea;
      break;
    }
  if (!target) return false;
  ShowPuzzleHintAt(target);
  return true;
}

void HcL2Cashbox::GetState(std::string& state) {
  // A register that is off saves empty text, which SetState ignores.
  state = IsOn() ? HcPositionsText(m_state == kOpen, m_wheels) : std::string();
}

void HcL2Cashbox::SetState(const std::string& state) {
  if (state.empty()) return;
  const bool open = state[0] == '*';
  SetObjectAnimationTime(this, open ? "down" : "up", 1.0f);
  // A save made during a clip comes back as kIdle. A turning wheel loses nothing by this, since
  // its new digit was stored before the clip began.
  m_state = open ? kOpen : kIdle;
  HcApplyPositionsText(state, m_wheels, 0, 9, [this](size_t i) { PoseWheel(i); });
}
