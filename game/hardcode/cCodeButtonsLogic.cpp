/*
 * Runs a panel whose buttons must be pressed in the order of a code. OnClick splits an entry in
 * two: the press lowers a button and keeps its index, and the release, on a later call, turns the
 * index into a letter and compares it with the code at the right count. The saved text holds only
 * the entered letters, so SetState rebuilds the right count and the lowered buttons from them. The
 * buttons must exist before a state is applied, which is why the first location start creates them
 * ahead of LoadState.
 */
#include "hardcode/cCodeButtonsLogic.h"

#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr int kPuzzleHintType = 2;

bool IsCodePanelInputBlocked() {
  GameMainForm* screen = GetGameMainForm();
  return screen && screen->IsInputBlocked();
}

}  // namespace

cCodeButtonsLogic::cCodeButtonsLogic(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {}

void cCodeButtonsLogic::AddButton(int number, cGameObject* searchRoot) { m_buttons.emplace_back(number, searchRoot); }

void cCodeButtonsLogic::OnLocationStart() {
  if (!m_buttonsCreated) {
    CreateButtons();
    m_entered.clear();
    m_buttonsCreated = true;
  }
  LoadState();
}

// A code that is not there yet is asked for every frame, so a script may
// set it later.
void cCodeButtonsLogic::Update(float dt) {
  if (m_code.empty()) GetCode(m_code);
  if (m_heldButton != kNoButton && IsCodePanelInputBlocked()) CancelHeldButton();
  cHardcodeLogic::Update(dt);
}

void cCodeButtonsLogic::OnClick() {
  if (m_solved || m_code.empty()) return;
  if (m_heldButton == kNoButton && IsPrimaryButtonPressed())
    PressButton();
  else if (m_heldButton != kNoButton && IsPrimaryButtonReleased())
    ReleaseButton();
}

void cCodeButtonsLogic::PressButton() {
  const int index = FindButtonUnderCursor();
  // A button that already shows down was entered earlier in this attempt, so pressing it again
  // does nothing.
  if (index == kNoButton || m_buttons[index].IsPressed()) return;
  m_buttons[index].ShowDown();
  if (m_clickSound) GetSoundPlayer()->PlaySound(m_clickSound, false, 0.0f, 1.0f);
  m_heldButton = index;
}

// The letter of the button pressed counts, wherever the button comes up. A
// right count at or past the code's end (a damaged save, a shortened code)
// makes any letter wrong.
void cCodeButtonsLogic::ReleaseButton() {
  // With first letter 'a', held index 2 gives 'c'.
  const char letter = static_cast<char>(m_firstLetter + m_heldButton);
  m_entered += letter;
  const size_t right = static_cast<size_t>(m_rightCount);
  if (right < m_code.size() && letter == m_code[right]) {
    // For the code "cab", releasing buttons 2, 0 and 1 takes the count from 0 to 3, and the third
    // release accepts the code.
    if (++m_rightCount == static_cast<int>(m_code.size())) Accept();
  } else {
    ResetButtons();
    m_rightCount = 0;
  }
  m_heldButton = kNoButton;
  SaveState();
}

void cCodeButtonsLogic::Accept() {
  // The member's reaction runs while the puzzle still counts as unsolved; GetState gives "v" only
  // after the next line.
  OnCodeAccepted();
  m_solved = true;
  SaveState();
}

void cCodeButtonsLogic::ResetButtons() {
  for (cCodeButton& button : m_buttons) button.ShowUp();
  m_entered.clear();
}

void cCodeButtonsLogic::CancelHeldButton() {
  if (m_heldButton == kNoButton) return;
  m_buttons[m_heldButton].ShowUp();
  m_heldButton = kNoButton;
}

int cCodeButtonsLogic::FindButtonUnderCursor() const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].IsUnderCursor()) return static_cast<int>(i);
  return kNoButton;
}

bool cCodeButtonsLogic::IsMouseOver() {
  if (!m_code.empty()) {
    cGameObject* area = m_clickArea.Get();
    // With a click area, a press survives moving between buttons inside it; without one, a gap
    // between buttons already cancels the press.
    if (area ? IsMouseOverShape(area) : FindButtonUnderCursor() != kNoButton) return true;
  }
  CancelHeldButton();
  return false;
}

void cCodeButtonsLogic::GetCursorName(std::string& name) {
  if (!m_code.empty() && !m_solved && FindButtonUnderCursor() != kNoButton) SetFingerCursor(name);
}

bool cCodeButtonsLogic::TryHint() {
  if (m_solved || m_code.empty() || static_cast<size_t>(m_rightCount) >= m_code.size()) return false;
  const int index = LetterIndex(m_code[m_rightCount]);
  if (index < 0 || index >= static_cast<int>(m_buttons.size())) return false;
  if (cHintButtonBase* hint = GetPuzzleHintButton())
    hint->ShowHintAt(kPuzzleHintType, m_buttons[index].GetHintPosition(), std::string());
  return true;
}

void cCodeButtonsLogic::GetState(std::string& state) {
  if (m_solved)
    state = "v";
  else if (!m_code.empty() && !m_entered.empty())
    state = m_entered;
  else
    state = "-";
}

void cCodeButtonsLogic::SetState(const std::string& state) {
  m_heldButton = kNoButton;
  m_rightCount = 0;
  if (state == "v") {
    m_solved = true;
    m_code.clear();
    return;
  }
  m_solved = false;
  if (state.empty() || state == "-") {
    // An empty code makes the next Update ask for it again; until one arrives, clicks, cursor and
    // hints are ignored.
    m_code.clear();
    ResetButtons();
    return;
  }
  ResetButtons();
  m_entered = state;
  // Loading "ca" gives a count of 2 with buttons 2 and 0 down, so the next letter is checked
  // against m_code[2]. A letter outside the panel still counts but lowers nothing.
  m_rightCount = static_cast<int>(state.size());
  for (char letter : state) {
    const int index = LetterIndex(letter);
    if (index >= 0 && index < static_cast<int>(m_buttons.size())) m_buttons[index].ShowDown();
  }
}
