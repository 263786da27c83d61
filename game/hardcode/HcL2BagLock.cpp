/*
 * Checks the order in which numbered buttons are pressed. Each press adds the button's number to
 * m_entered, and OnClick moves to kChecking as soon as the entry is full or no longer a beginning
 * of m_solution. Update waits out the delay, then releases the buttons and either unlocks the bag
 * or passes through kReleasing back to kIdle. New presses are taken only in kIdle.
 */
#include "hardcode/HcL2BagLock.h"

#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "hardcode/PuzzleHelpers.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "shell/GameScreenBases.h"

void HcL2BagLock::OnLocationStart() {
  // GatherPieces adds an entry for each number even when its objects are missing, so a filled list
  // means the work is done.
  if (m_buttons.empty()) GatherPieces();
  LoadState();
}

// Missing objects stay null; clips on them are skipped.
void HcL2BagLock::GatherPieces() {
  cLocationForm* owner = GetOwner();
  cGameObject* root = owner ? owner->GetSceneRoot() : nullptr;
  for (int n = 1; n <= kButtonCount; ++n) {
    const std::string number = IntToString(n);
    BagLockButton button;
    if (root) {
      button.m_button = root->FindChildRecursive("button_" + number);
      button.m_mover = root->FindChildRecursive("button_move_" + number);
      button.m_picture = root->FindChildRecursive("picture_" + number);
    }
    button.m_number = number;
    m_buttons.push_back(button);
  }
  // A button can be pressed once per entry, so the solution must not repeat a digit.
  m_solution = "1234";
}

bool HcL2BagLock::IsMouseOver() {
  if (m_state == kSolved) return false;
  for (const BagLockButton& button : m_buttons)
    if (IsMouseOverShape(button.m_button)) return true;
  return false;
}

void HcL2BagLock::PressButton(BagLockButton& button) {
  PlayAnimation(button.m_button, "move");
  PlayAnimation(button.m_mover, "move");
  PlayAnimation(button.m_picture, "show");
  button.m_pressed = true;
  m_entered += button.m_number;
}

// Overlapping buttons are all pressed by one click.
void HcL2BagLock::OnClick() {
  if (m_state != kIdle || !IsPrimaryButtonPressed()) return;
  for (BagLockButton& button : m_buttons) {
    if (button.m_pressed || !IsMouseOverShape(button.m_button)) continue;
    cSoundRef sound;
    sound.SetByNameC("plastic_put");
    PlayPuzzleSound(sound);
    PressButton(button);
    // The entry "12" begins "1234" and play goes on. "13" differs from the first two characters
    // "12" and is sent to checking at once.
    if (m_entered.size() >= m_solution.size() ||
        (!m_entered.empty() && m_solution.compare(0, m_entered.size(), m_entered) != 0)) {
      m_state = kChecking;
      m_checkDelay = kCheckDelay;
    }
  }
}

void HcL2BagLock::Update(float dt) {
  if (m_state == kChecking) {
    m_checkDelay -= dt;
    if (m_checkDelay < 0.0f) {
      if (m_entered == m_solution) {
        // ReleaseAll leaves the state at kReleasing, so Unlock has to come after it. The other way
        // round the solved state would be overwritten and the lock would become playable again.
        ReleaseAll();
        Unlock();
      } else {
        m_entered.clear();
        ReleaseAll();
      }
    }
  }
  if (m_state == kReleasing) {
    bool returning = false;
    // Only the button clips are waited for, not those of the movers or pictures.
    for (const BagLockButton& button : m_buttons) returning = returning || IsAnimationPlaying(button.m_button, "unmove");
    if (!returning) m_state = kIdle;
  }
  cHardcodeLogic::Update(dt);
}

void HcL2BagLock::ReleaseAll() {
  for (BagLockButton& button : m_buttons) {
    if (!button.m_pressed) continue;
    PlayAnimation(button.m_button, "unmove");
    PlayAnimation(button.m_mover, "unmove");
    PlayAnimation(button.m_picture, "hide");
    button.m_pressed = false;
  }
  m_state = kReleasing;
}

void HcL2BagLock::Unlock() {
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("unlocked");
  m_state = kSolved;
}

// True also when nothing was queued.
bool HcL2BagLock::TryHint() {
  if (m_state == kChecking || m_state == kSolved) return false;
  cHintButtonBase* hint = GetPuzzleHintButton();
  float delay = 0.0f;
  // The buttons still missing are shown in solution order. With button 1 pressed, 2, 3 and 4
  // follow at 0, 0.6 and 1.2 seconds, as the delay grows only when a button was found.
  for (char wanted : m_solution) {
    for (const BagLockButton& button : m_buttons) {
      if (button.m_pressed || button.m_number != std::string(1, wanted)) continue;
      if (hint) hint->ScheduleHintEffectAt(GetObjectWorldPosition(button.m_button), delay);
      delay += kHintSpacing;
      break;
    }
  }
  return true;
}

void HcL2BagLock::GetState(std::string& state) {
  if (m_state == kSolved) {
    state = "V";
    return;
  }
  state.clear();
  // After buttons 1 and 2 the text is "**--". Outside kIdle all buttons are written as released,
  // so an entry being judged is dropped.
  for (const BagLockButton& button : m_buttons) state += button.m_pressed && m_state == kIdle ? '*' : '-';
}

// A full entry is judged in the next update.
void HcL2BagLock::SetState(const std::string& state) {
  if (state == "V") {
    m_state = kSolved;
    // No clips are posed, because the buttons were let back before the lock was solved.
    return;
  }
  // PressButton appends to the entry, so it must start empty. It is rebuilt in button order,
  // "**--" giving "12", which is right only as long as the solution runs in that order too.
  m_entered.clear();
  for (size_t p = 0; p < state.size() && p < m_buttons.size(); ++p) {
    if (state[p] != '*') continue;
    BagLockButton& button = m_buttons[p];
    PressButton(button);
    PoseAtClipEnd(button.m_button, "move");
    PoseAtClipEnd(button.m_mover, "move");
    PoseAtClipEnd(button.m_picture, "show");
  }
  if (m_entered.size() < m_solution.size()) {
    m_state = kIdle;
  } else {
    m_checkDelay = 0.0f;
    m_state = kChecking;
  }
}
