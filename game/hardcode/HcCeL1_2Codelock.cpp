/*
 * Runs a lock of up to three wheels through the states ready, turning and opened. BindWheels finds
 * the wheels and poses them at the start code, then SetState may replace that with saved
 * positions. A click raises a position and AdvanceWheel plays the matching clip; Update waits for
 * that clip to end before it compares the wheels with the win code and raises the event. On
 * leaving, ShowDigitObjects copies the numbers to the linked form. The differences between the two
 * locks lie in the sKind constants.
 */
#include "hardcode/HcCeL1_2Codelock.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {


// A lock keeps only a reference to its kind, so these constants must outlive it.
const HcCeL1_2Codelock::sKind kSuitcaseLock{5, "ce_l1_2_code_lock.code", "codelock_complete", "ce_l1_2_suitcase",
                                            "hc_ce_l1_2_codelock"};
const HcCeL1_2Codelock::sKind kPapersLock{4, "location_8_2.code", "codelock_done", "l8_2_papers", "hc_l8_codelock"};

// Three decimal digits, wheel 1 in the hundreds; positions the number does
// not reach keep their 1 in both lists.
void ReadCodelockCodes(const std::string& section, std::vector<int>& starts, std::vector<int>& targets) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  int start = ParseInt(settings->GetValue(section, "param", "start_code"));
  int win = ParseInt(settings->GetValue(section, "param", "win_code"));
  // With start 231 and win 412 the passes fill wheel 3 with 1 and 2, wheel 2 with 3 and 1, and
  // wheel 1 with 2 and 4. The digits are stored unchecked, so the settings must keep them between
  // 1 and the wheel size.
  for (int i = 2; i >= 0 && start > 0; --i) {
    starts[i] = start % 10;
    start /= 10;
    targets[i] = win % 10;
    win /= 10;
  }
}

// The search begins at the object itself. The cast rests on the type name alone, so no other class
// may report "location_form".
cLocationForm* EnclosingLocationForm(cGameObject* object) {
  for (cGameObject* node = object; node; node = node->GetParent())
    if (std::string(node->GetTypeName()) == "location_form") return static_cast<cLocationForm*>(node);
  return nullptr;
}

}  // namespace

HcCeL1_2Codelock::HcCeL1_2Codelock(const std::string& name, cGameObject* parent)
    : HcCeL1_2Codelock(name, parent, kSuitcaseLock) {}

HcCeL1_2Codelock::HcCeL1_2Codelock(const std::string& name, cGameObject* parent, const sKind& kind)
    : cHardcodeLogic(name, parent), m_kind(kind) {
  m_clickSound.SetByName(GetCustomLogicSettings()->GetValue(kind.section, "sound", "click"));
  ReadCodelockCodes(kind.section, m_starts, m_targets);
}

HcL8Codelock::HcL8Codelock(const std::string& name, cGameObject* parent)
    : HcCeL1_2Codelock(name, parent, kPapersLock) {}

bool HcCeL1_2Codelock::IsEnabled() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile && profile->FindVariable(m_kind.enabling) == "1";
}

void HcCeL1_2Codelock::OnLocationStart() {
  // Binding sets the wheels to their start numbers, so it must come before LoadState and happen
  // once; a saved state then overrides them.
  if (!m_wheelsBound) {
    BindWheels();
    m_wheelsBound = true;
  }
  LoadState();
}

// The wheels end at the first missing pair, and at the third: the win code
// has no digit for a fourth.
void HcCeL1_2Codelock::BindWheels() {
  m_wheels.clear();
  m_linkedForm = nullptr;
  // The linked form is looked for among the lock itself and its ancestors; without one, nothing is
  // mirrored on leaving.
  for (cGameObject* node = this; node && !m_linkedForm; node = node->GetParent())
    if (node->GetName() == m_kind.linkedName) m_linkedForm = node;
  cLocationForm* owner = GetOwner();
  if (!owner) return;
  for (size_t n = 1; n <= kMaxWheels; ++n) {
    CodelockWheel wheel;
    wheel.m_click = owner->FindChildRecursive("click_" + IntToString(static_cast<int>(n)));
    wheel.m_object = owner->FindChildRecursive("numeral_" + IntToString(static_cast<int>(n)));
    // Stopping at a gap keeps wheel n at index n - 1, the index its start and target digits use.
    if (!wheel.m_click || !wheel.m_object) break;
    wheel.m_position = m_starts[n - 1];
    m_wheels.push_back(wheel);
    // PoseWheel reads m_wheels by index, so the wheel has to be stored first.
    PoseWheel(m_wheels.size() - 1);
  }
}

// The number shown before this one, going round: on a wheel of five, 3 gives "2" and 1 gives "5".
std::string HcCeL1_2Codelock::PreviousText(int digit) const {
  return IntToString(digit == 1 ? m_kind.wheelSize : digit - 1);
}

// Shows a number without a turn by setting the clip that leads to it: position 1 on a wheel of
// five uses "move_5_1".
void HcCeL1_2Codelock::PoseWheel(size_t index) {
  const CodelockWheel& wheel = m_wheels[index];
  SetObjectAnimationTime(wheel.m_object, "move_" + PreviousText(wheel.m_position) + "_" + IntToString(wheel.m_position),
                         1.0f);
}

void HcCeL1_2Codelock::AdvanceWheel(size_t index) {
  CodelockWheel& wheel = m_wheels[index];
  // The caller has already raised the position, perhaps past the end. On a wheel of five, 3 plays
  // "move_2_3", while 6 wraps to 1 and plays "move_5_1"; the unwrapped value is kept to name the
  // number the turn starts from.
  const int raised = wheel.m_position;
  if (raised > m_kind.wheelSize) wheel.m_position = 1;
  m_turningClip = "move_" + IntToString(raised - 1) + "_" + IntToString(wheel.m_position);
  PlayAnimation(wheel.m_object, m_turningClip);
  m_state = kTurning;
  m_turningNumeral = wheel.m_object->GetHandle();
}

bool HcCeL1_2Codelock::IsMouseOver() {
  return m_state == kReady && IsEnabled() && FindPartUnderCursor(m_wheels, &CodelockWheel::m_click) >= 0;
}

void HcCeL1_2Codelock::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  const int wheel = FindPartUnderCursor(m_wheels, &CodelockWheel::m_click);
  if (wheel < 0) return;
  ++m_wheels[wheel].m_position;
  AdvanceWheel(static_cast<size_t>(wheel));
  PlayPuzzleSound(m_clickSound);
}

void HcCeL1_2Codelock::Update(float dt) {
  // The win test runs only when a turn ends, so wheels that merely start or are restored on the
  // win code raise no event. Leaving kTurning makes each turn count once.
  if (m_state == kTurning && !IsAnimationPlaying(m_turningNumeral.Get(), m_turningClip)) {
    if (HcPiecesInPlace(m_wheels, m_targets)) {
      m_state = kOpened;
      if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent(m_kind.event);
    } else {
      m_state = kReady;
    }
  }
  cHardcodeLogic::Update(dt);
}

// True also when every wheel already shows its target: then nothing shows.
bool HcCeL1_2Codelock::TryHint() {
  if (!IsEnabled() || m_state != kReady) return false;
  // Points at the click area of the first wrong wheel only, without giving away its number.
  for (size_t i = 0; i < m_wheels.size() && i < m_targets.size(); ++i) {
    if (m_wheels[i].m_position == m_targets[i]) continue;
    ShowPuzzleHintAt(m_wheels[i].m_click);
    break;
  }
  return true;
}

void HcCeL1_2Codelock::OnLocationLeave() {
  ShowDigitObjects();
  SaveState();
}

// Logged in the linked form's record, so a rebuilt view shows them again.
void HcCeL1_2Codelock::ShowDigitObjects() {
  if (!m_linkedForm || m_wheels.empty()) return;
  cLocationForm* location = EnclosingLocationForm(m_linkedForm);
  LocationFormProfile* record = location ? location->GetRecord() : nullptr;
  if (!record) return;
  for (size_t a = 0; a < m_wheels.size(); ++a) {
    // Each number gets a command, not just the shown one, so the digit from an earlier visit is
    // hidden. With wheel 2 at 3, "d(2-3)" is made visible and the other "d(2-...)" objects are
    // hidden.
    for (int b = 1; b <= m_kind.wheelSize; ++b) {
      const std::string name = "d(" + IntToString(static_cast<int>(a + 1)) + "-" + IntToString(b) + ")";
      // The bare name serves as the path when the digit object is not found in the linked form.
      std::string path = name;
      if (cGameObject* digit = m_linkedForm->FindChildRecursive(name)) location->GetPath(digit, path);
      record->AddBoolCommand(rcVisible, path, b == m_wheels[a].m_position);
    }
  }
}

void HcCeL1_2Codelock::GetState(std::string& state) {
  // A lock not yet enabled saves an empty text, which SetState ignores, so its wheels begin from
  // the start code.
  state = IsEnabled() ? HcPositionsText(m_state == kOpened, m_wheels) : std::string();
}

// The start numbers stay for an empty text.
void HcCeL1_2Codelock::SetState(const std::string& state) {
  if (state.empty()) return;
  const bool opened =
      HcApplyPositionsText(state, m_wheels, 1, m_kind.wheelSize, [this](size_t i) { PoseWheel(i); });
  // Also ends a turn in progress, so Update runs no win test for it.
  m_state = opened ? kOpened : kReady;
}
