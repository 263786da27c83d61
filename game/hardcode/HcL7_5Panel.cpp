/*
 * Turns a knob's height into a digit and compares the row of digits with a fixed code.
 * OnLocationStart builds the sliders once and then loads the saved heights into them, so gathering
 * has to come first. During a drag OnClick hands the cursor's height to DigitSlider::SetPosition,
 * where height, knob matrix, digit and pictures change together. Drag and SetState both ask
 * FindFirstWrongDigit whether the code stands; the first finishes with animation and sound, the
 * second silently.
 */
#include "hardcode/HcL7_5Panel.h"

#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kPanelSection = "hc_l7_5_panel";
constexpr const char* kPanelCode = "4052";
constexpr size_t kPanelCodeLength = 4;
constexpr int kPanelHintType = 2;
constexpr float kPanelHintEffectDelay = 1.0f;

void SetPanelSolvedVariable() {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable("location_7_4.panel") = "2";
}

cVector3 PanelLocalTranslation(const cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }

}  // namespace

// Equal rest and end heights have no travel: digit 0.
int DigitSlider::GetDigit() const {
  const float travel = endPos.y - restPos.y;
  if (travel == 0.0f) return 0;
  const float t = (y - restPos.y) / travel;
  // With rest 0 and end 100, a height of 60 gives t 0.6, r 6 and digit 4. The clamp to 9 keeps the
  // stretch near the end at digit 1, and the modulo below turns the 10 of the rest height into 0.
  const int r = static_cast<int>(RoundToInt(Clamp(t * 10.0f, 0.0f, 9.0f)));
  return (10 - r) % 10;
}

// Inverse of GetDigit for 1 to 10, where 10 stands for the digit 0 at rest: with rest 0 and end
// 100, digit 4 gives 60 and 10 gives 0. A plain 0 would give the end height, which SetPosition
// does not allow.
float DigitSlider::DigitHeight(int digit) const { return endPos.y + (restPos.y - endPos.y) * digit / 10.0f; }

void DigitSlider::SetPosition(float value, bool silent) {
  // With rest 0 and end 110 the highest value is 100, so t is about 0.91 and the digit 1. The rest
  // is passed as the lower bound, so the end is expected at the greater y.
  y = Clamp(value, restPos.y, endPos.y - (endPos.y - restPos.y) / 11.0f);
  knob->GetTransform().m_local.m[3][1] = y;
  knob->GetTransform().m_worldDirty = true;
  const int shown = GetDigit();
  if (shown != digit) {
    if (!silent) PlayPuzzleSound(moveSound);
    digit = shown;
  }
  // Runs even when the digit is unchanged, so the first call from GatherSliders also hides the
  // pictures of the other digits.
  for (size_t i = 0; i < digitPictures.size(); ++i) digitPictures[i]->SetVisible(static_cast<int>(i) == digit);
}

void DigitSlider::SnapToDigit() {
  const int shown = GetDigit() == 0 ? 10 : GetDigit();
  DK_LOG("Num = %d", shown);
  SetPosition(DigitHeight(shown), true);
}

HcL7_5Panel::HcL7_5Panel(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_takeSound.SetByName(settings->GetValue(kPanelSection, "sound", "take"));
  m_moveSound.SetByName(settings->GetValue(kPanelSection, "sound", "move"));
  m_finalSound.SetByName(settings->GetValue(kPanelSection, "sound", "final"));
}

void HcL7_5Panel::OnLocationStart() {
  if (!m_started) GatherSliders();
  m_dragged = -1;
  LoadState();
}

// A knob without both of its places gets no slider.
void HcL7_5Panel::GatherSliders() {
  m_sliders.clear();
  if (cLocationForm* owner = GetOwner()) {
    std::vector<cGameObject*> knobs;
    owner->CollectNumberedDescendants(knobs, "skull_", 1);
    for (size_t i = 0; i < knobs.size(); ++i) {
      const std::string n = IntToString(static_cast<int>(i + 1));
      cGameObject* end = owner->FindChildRecursive("place_move_" + n);
      cGameObject* rest = owner->FindChildRecursive("place_" + n);
      if (!end || !rest) continue;
      DigitSlider slider;
      slider.knob = knobs[i];
      slider.endPos = PanelLocalTranslation(end);
      slider.restPos = PanelLocalTranslation(rest);
      slider.moveSound = m_moveSound;
      // Numbered from 0, so that a picture's index is its digit; the list must be filled before
      // SetPosition shows one of them.
      owner->CollectNumberedDescendants(slider.digitPictures, "number_" + n + "_", 0);
      slider.SetPosition(slider.restPos.y, true);
      m_sliders.push_back(slider);
    }
  }
  m_started = true;
}

// A code digit without its slider counts as wrong.
int HcL7_5Panel::FindFirstWrongDigit() const {
  for (size_t i = 0; i < kPanelCodeLength; ++i)
    if (i >= m_sliders.size() || '0' + m_sliders[i].digit != kPanelCode[i]) return static_cast<int>(i);
  return -1;
}

bool HcL7_5Panel::IsMouseOver() {
  if (m_solved) return false;
  return m_dragged >= 0 || FindPartUnderCursor(m_sliders, &DigitSlider::knob) >= 0;
}

void HcL7_5Panel::OnClick() {
  if (IsPrimaryButtonPressed()) {
    const int hit = FindPartUnderCursor(m_sliders, &DigitSlider::knob);
    if (hit >= 0) {
      m_dragged = hit;
      PlayPuzzleSound(m_takeSound);
    }
  }
  if (m_dragged < 0) return;
  DigitSlider& slider = m_sliders[m_dragged];
  cInputManager* input = GetInputManager();
  if (input && input->GetState(cInputManager::kMouse).IsDown(0)) {
    Drag(slider);
    return;
  }
  slider.SnapToDigit();
  m_dragged = -1;
}

// The code is taken at the moment the last digit turns right, before the
// knob is let go.
void HcL7_5Panel::Drag(DigitSlider& slider) {
  const int before = slider.digit;
  cGameObject* parent = slider.knob->GetParent();
  // The knob's y is measured in its parent's space, so the pick ray is taken there too.
  slider.SetPosition(parent ? parent->GetLocalPickRay().origin.y : GetLocalPickRay().origin.y, false);
  if (slider.digit == before || FindFirstWrongDigit() != -1) return;
  slider.SnapToDigit();
  m_dragged = -1;
  SetPanelSolvedVariable();
  PlayAnimation(GetOwner(), "end");
  PlayPuzzleSound(m_finalSound);
  m_solved = true;
}

bool HcL7_5Panel::TryHint() {
  const int wrong = m_solved ? -1 : FindFirstWrongDigit();
  if (wrong < 0 || wrong >= static_cast<int>(m_sliders.size())) return false;
  const DigitSlider& slider = m_sliders[wrong];
  const int digit = kPanelCode[wrong] == '0' ? 10 : kPanelCode[wrong] - '0';
  cVector3 target = GetObjectWorldPosition(slider.knob);
  cGameObject* parent = slider.knob->GetParent();
  // DigitHeight is local to the parent, so the parent's world y is added; this counts on a parent
  // that is neither turned nor scaled.
  target.y = slider.DigitHeight(digit) + (parent ? GetObjectWorldPosition(parent).y : 0.0f);
  if (cHintButtonBase* hint = GetPuzzleHintButton()) {
    hint->ShowHintAt(kPanelHintType, GetObjectWorldPosition(slider.knob), std::string());
    hint->ScheduleHintEffectAt(target, kPanelHintEffectDelay);
  }
  return true;
}

void HcL7_5Panel::GetState(std::string& state) {
  state.clear();
  for (const DigitSlider& slider : m_sliders) state += (state.empty() ? "" : " ") + FloatToString(slider.y);
}

// Restores silently; a piece that is no finite number leaves its slider.
void HcL7_5Panel::SetState(const std::string& state) {
  std::vector<std::string> pieces;
  SplitString(state, " ", pieces);
  for (size_t i = 0; i < pieces.size() && i < m_sliders.size(); ++i) {
    const float y = ParseFloat(pieces[i]);
    if (std::isfinite(y)) m_sliders[i].SetPosition(y, true);
  }
  // The saved text has no solved mark: the solution is read from the restored heights, and the
  // variable is written again.
  if (FindFirstWrongDigit() != -1) return;
  SetPanelSolvedVariable();
  m_solved = true;
}
