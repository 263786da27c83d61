/*
 * Takes a code typed on numbered buttons, which can normally be entered only after the code has
 * been learnt elsewhere in the game. OnClick records one press in m_entered and starts its clip;
 * Update judges the entry when no button is moving, then keeps it, undoes it through
 * ReleaseButtons or ends the puzzle through Solve. m_entered and the m_pressed flags describe the
 * same presses and have to change together.
 */
#include "hardcode/HcL2_4Classics.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/CustomLogicSettings.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kClassicsSection = "hc_l2_4_classics";

// One character is made from the index, 0 giving "press_button_1", so the result is a digit only
// for indices 0 to 8.
std::string ClassicsPressClip(size_t index) { return "press_button_" + std::string(1, static_cast<char>('1' + index)); }

}  // namespace

// An empty code equals the empty entry: the puzzle solves itself.
HcL2_4Classics::HcL2_4Classics(const std::string& name, cGameObject* parent) : cHardcodeLogic(name, parent) {
  CustomLogicSettings* settings = GetCustomLogicSettings();
  m_correctCode = settings->GetValue(kClassicsSection, "param", "correct_code");
  if (m_correctCode.empty()) DK_WARNING("Puzzle \"%s\": no \"correct_code\", solved at once", kClassicsSection);
  m_pressSound.SetByName(settings->GetValue(kClassicsSection, "sound", "press"));
  m_wrongSound.SetByName(settings->GetValue(kClassicsSection, "sound", "wrong"));
  // Update arms the button again once the code is known, so the puzzle can't be skipped before
  // that.
  DisarmSkipButton();
}

bool HcL2_4Classics::IsCodeKnown() {
  cGameProfile* profile = GetCurrentGameProfile();
  // The knowledge lives in the profile's record of location_2_4, not in this object. Without a
  // profile or a record the code counts as unknown.
  const LocationFormProfile* record = profile ? profile->FindLocation("location_2_4") : nullptr;
  return record && ParseInt(record->GetVariable("classics_code")) >= 1;
}

void HcL2_4Classics::OnLocationStart() {
  cLocationForm* owner = GetOwner();
  // Without an owner m_gathered stays false, so the next start tries again.
  if (!m_gathered && owner) {
    std::vector<cGameObject*> buttons, areas;
    owner->CollectNumberedDescendants(buttons, "", 1);
    owner->CollectNumberedDescendants(areas, "c_", 1);
    // Buttons and click areas are matched by their place in the two lists. A button beyond the
    // last area keeps a null one, which Solve and TryHint test for.
    for (size_t i = 0; i < buttons.size(); ++i) m_buttons.push_back({buttons[i], i < areas.size() ? areas[i] : nullptr});
    m_gathered = true;
  }
  LoadState();
}

bool HcL2_4Classics::IsAnyButtonAnimating() const {
  for (const ClassicsButton& button : m_buttons)
    if (IsObjectAnimating(button.m_button)) return true;
  return false;
}

bool HcL2_4Classics::IsMouseOver() {
  if (m_solved) return false;
  for (const ClassicsButton& button : m_buttons)
    if (!button.m_pressed && IsMouseOverShape(button.m_clickArea)) return true;
  return false;
}

void HcL2_4Classics::OnClick() {
  // Waiting for all clips means a press is judged before the next can be made.
  if (m_solved || IsAnyButtonAnimating() || !IsPrimaryButtonPressed()) return;
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    ClassicsButton& button = m_buttons[i];
    if (button.m_pressed || !IsMouseOverShape(button.m_clickArea)) continue;
    m_entered += static_cast<char>('1' + i);
    PlayAnimation(button.m_button, ClassicsPressClip(i));
    PlayPuzzleSound(m_pressSound);
    button.m_pressed = true;
    if (!IsCodeKnown()) SayPhraseOnce("button");
    return;
  }
}

// A phrase already showing moves on instead of starting again.
void HcL2_4Classics::SayPhraseOnce(const std::string& phraseId) {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  if (dialogs && dialogs->GetCurrentDialog() == phraseId)
    dialogs->ReadyToNextPhrase();
  else
    SayHeroinePhrase(phraseId);
}

// A press is judged once its clip has ended: before the code is learnt, or
// off the code, it is undone; a full entry solves or is undone.
void HcL2_4Classics::Update(float dt) {
  cHardcodeLogic::Update(dt);
  const bool known = IsCodeKnown();
  if (known) ArmSkipButton();
  if (m_solved || IsAnyButtonAnimating()) return;
  // This test does not ask whether the code is known, so a one-digit code would be accepted even
  // before it is learnt.
  if (m_entered.size() == m_correctCode.size()) {
    if (m_entered == m_correctCode) {
      Solve();
      return;
    }
    PlayPuzzleSound(m_wrongSound);
    ReleaseButtons();
    return;
  }
  // With a known code of 3142, say, the entry "31" is kept and waits for more, while "32" goes on
  // to be undone. An empty entry also counts as a good beginning.
  if (known && m_correctCode.compare(0, m_entered.size(), m_entered) == 0 && m_entered.size() < m_correctCode.size())
    return;
  // While the code is unknown this point is reached on each update without moving buttons, so the
  // sound needs a pressed button or it would repeat endlessly.
  for (const ClassicsButton& button : m_buttons)
    if (button.m_pressed) {
      PlayPuzzleSound(m_wrongSound);
      break;
    }
  ReleaseButtons();
}

void HcL2_4Classics::ReleaseButtons() {
  m_entered.clear();
  for (ClassicsButton& button : m_buttons) {
    // Buttons that are not down get no clip, so repeated calls from Update start nothing.
    if (button.m_pressed) PlayAnimation(button.m_button, "back_buttons");
    button.m_pressed = false;
  }
}

// The click areas go directly, not through the location's command log.
void HcL2_4Classics::Solve() {
  EndSkipButton();
  // Set before the event and before SaveState, so both happen with the puzzle already solved.
  m_solved = true;
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("complete");
  for (const ClassicsButton& button : m_buttons)
    if (button.m_clickArea) button.m_clickArea->SetVisible(false);
  SaveState();
}

void HcL2_4Classics::Skip() {
  // Solve leaves pressed buttons down, so a half-typed entry is let back first.
  ReleaseButtons();
  Solve();
}

int HcL2_4Classics::NextButtonIndex() const {
  // After "31" of 3142 the next character is 4, which gives index 3. An entry off the code falls
  // through to the first button not pressed.
  if (m_entered.size() < m_correctCode.size() && m_correctCode.compare(0, m_entered.size(), m_entered) == 0)
    return m_correctCode[m_entered.size()] - '1';
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (!m_buttons[i].m_pressed) return static_cast<int>(i);
  return -1;
}

bool HcL2_4Classics::TryHint() {
  if (m_solved || !IsCodeKnown()) return false;
  const int index = NextButtonIndex();
  // The index comes straight from a character of the code, so it can lie outside the list: a 0
  // gives -1.
  if (index < 0 || index >= static_cast<int>(m_buttons.size()) || !m_buttons[index].m_clickArea) return false;
  ShowPuzzleHintAt(m_buttons[index].m_clickArea);
  return true;
}

void HcL2_4Classics::SetState(const std::string& state) {
  if (state == "*") {
    m_solved = true;
    return;
  }
  for (size_t i = 0; i < m_buttons.size(); ++i) {
    ClassicsButton& button = m_buttons[i];
    // The text is the entry itself. "31" presses buttons 3 and 1, and keeping the text as
    // m_entered below preserves their order; empty text releases all buttons.
    button.m_pressed = state.find(static_cast<char>('1' + i)) != std::string::npos;
    PoseAtClipEnd(button.m_button, button.m_pressed ? ClassicsPressClip(i) : std::string("back_buttons"));
  }
  m_entered = state;
}
