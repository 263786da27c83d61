/*
 * Takes toggled buttons in order and judges them after a short delay. OnClick flips a button, lets
 * IsPressRight choose between kJudgingRight and kShowingWrong, and starts m_delay; Update waits it
 * out and then releases all the buttons, returns to kWaiting or solves. SetPressed keeps flag,
 * pictures and print in step, so the pressed state should change through it. The buttons are
 * gathered once, before LoadState, which writes into them.
 */
#include "hardcode/HcL9_2Parachute.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

namespace {

constexpr const char* kParachuteSection = "hc_l9_2_parachute";

}  // namespace

HcL9_2Parachute::HcL9_2Parachute(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_rightSound.SetByName(settings->GetValue(kParachuteSection, "sound", "right"));
  m_wrongSound.SetByName(settings->GetValue(kParachuteSection, "sound", "wrong"));
  m_finalSound.SetByName(settings->GetValue(kParachuteSection, "sound", "final"));
}

void HcL9_2Parachute::OnLocationStart() {
  cLocationForm* owner = GetOwner();
  if (!m_started && owner) {
    for (int n = 1;; ++n) {
      const std::string number = IntToString(n);
      PrintButton button;
      button.m_clickShape = owner->FindChildRecursive("c_button_" + number);
      button.m_upPicture = owner->FindChildRecursive("button_" + number);
      button.m_downPicture = owner->FindChildRecursive("button_" + number + "_press");
      button.m_print = owner->FindChildRecursive("print_" + number);
      // The first number lacking its shape or one of its two pictures ends the row, even if later
      // numbers exist. A missing print does not, since it marks a button that must stay up.
      if (!button.m_clickShape || !button.m_upPicture || !button.m_downPicture) break;
      button.m_downPicture->SetVisible(false);
      m_buttons.push_back(button);
    }
    m_started = true;
  }
  LoadState();
}

void HcL9_2Parachute::SetPressed(size_t index, bool pressed) {
  PrintButton& button = m_buttons[index];
  button.m_pressed = pressed;
  button.m_upPicture->SetVisible(!pressed);
  button.m_downPicture->SetVisible(pressed);
  if (button.m_print && GetLocationVariable("show_prints") == "2") button.m_print->SetVisible(!pressed);
}

// Asked after the toggle in OnClick. With prints on buttons 1 and 3 of four, pressing 1 and then 3
// is right both times, while 3 first fails because button 1 is still up.
bool HcL9_2Parachute::IsPressRight(size_t b) const {
  for (size_t i = 0; i < b; ++i)
    if (!IsRight(m_buttons[i])) return false;
  if (!m_buttons[b].m_print) return false;
  for (size_t i = b + 1; i < m_buttons.size(); ++i)
    if (m_buttons[i].m_pressed) return false;
  return true;
}

// Asks for the whole set, unlike IsPressRight: with prints on 1 and 3, pressing 1 is a right
// press, but 3 is still up, so Update goes back to waiting.
bool HcL9_2Parachute::IsSolved() const {
  for (const PrintButton& button : m_buttons)
    if (!IsRight(button)) return false;
  return true;
}

bool HcL9_2Parachute::IsMouseOver() {
  return m_phase == kWaiting && FindPartUnderCursor(m_buttons, &PrintButton::m_clickShape) >= 0;
}

void HcL9_2Parachute::OnClick() {
  if (!IsPrimaryButtonPressed()) return;
  const int hit = FindPartUnderCursor(m_buttons, &PrintButton::m_clickShape);
  if (hit < 0) return;
  const size_t b = static_cast<size_t>(hit);
  SetPressed(b, !m_buttons[b].m_pressed);
  const bool right = IsPressRight(b);
  m_phase = right ? kJudgingRight : kShowingWrong;
  PlayPuzzleSound(right ? m_rightSound : m_wrongSound);
  m_delay = kJudgeSeconds;
}

void HcL9_2Parachute::Update(float dt) {
  cHardcodeLogic::Update(dt);
  if (m_phase == kShowingWrong) {
    m_delay -= dt;
    // The delay has to fall below zero, so the wrong button stays visibly down for a moment before
    // all go up, the right ones included.
    if (m_delay >= 0.0f) return;
    m_phase = kWaiting;
    for (size_t i = 0; i < m_buttons.size(); ++i) SetPressed(i, false);
  } else if (m_phase == kJudgingRight) {
    m_delay -= dt;
    if (m_delay >= 0.0f) return;
    if (!IsSolved()) {
      m_phase = kWaiting;
      return;
    }
    m_phase = kSolved;
    PlayPuzzleSound(m_finalSound);
    for (PrintButton& button : m_buttons) button.m_downPicture->SetVisible(false);
    if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("parachute_done");
  }
}

// Every button already right: true, showing nothing.
bool HcL9_2Parachute::TryHint() {
  if (m_phase != kWaiting) return false;
  for (const PrintButton& button : m_buttons) {
    if (IsRight(button)) continue;
    ShowPuzzleHintAt(button.m_clickShape);
    return true;
  }
  return true;
}

// A wrong press being shown saves as all released.
void HcL9_2Parachute::GetState(std::string& state) {
  // SetState looks for the star first and reads no flags after it. Three buttons with the first
  // one down save as "true,false,false,".
  state = m_phase == kSolved ? "*," : "";
  for (const PrintButton& button : m_buttons)
    state += button.m_pressed && m_phase != kShowingWrong ? "true," : "false,";
}

// Pieces beyond the buttons (a damaged text) are ignored.
void HcL9_2Parachute::SetState(const std::string& state) {
  if (state.empty()) return;
  if (state[0] == '*') {
    m_phase = kSolved;
    return;
  }
  m_phase = kWaiting;
  std::vector<std::string> pieces;
  SplitString(state, ",", pieces);
  for (size_t i = 0; i < pieces.size() && i < m_buttons.size(); ++i) {
    SetPressed(i, ParseBoolValue(pieces[i]));
  }
}
