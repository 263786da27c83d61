/*
 * Runs a popup that closes by its clip or by the player. OnInput notes that input arrived and may
 * clear m_stayOpen; Update then advances the form and turns the cleared flag into Hide.
 * PrepareInput has to reset m_inputSeen before each input pass, or Update could not tell that
 * another form took the input. SelectState starts the clips on entering the working state and
 * gives up the modal role on leaving.
 */
#include "shell/cWindowPopup.h"

#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"

namespace {

constexpr float kWindowPopupDepth = -1200.0f;
constexpr int kWindowPopupEscape = 0x01;

}  // namespace

cWindowPopup::cWindowPopup(const std::string& name, cGameObject* parent) : cLocationPopupForm(name, parent) {
  LoadOwnScene();
}

void cWindowPopup::Show() {
  GetCursorSystem()->SetCursor("cursor");
  HideMessageBoxes();
  cLocationPopupForm::Show();
  PlaceAtDepth(kWindowPopupDepth);
  m_closeDelay = kCloseDelay;
}

void cWindowPopup::Hide() {
  cModalForm::Hide();
  m_stayOpen = false;
}

bool cWindowPopup::OnInput() {
  m_inputSeen = true;
  // The delay must have fallen below zero, so the click that opened the popup or a hasty second
  // one does not close it.
  if (m_closeDelay >= 0 || GetState() != gfsWorking) return false;
  const bool escape = GetInputManager()->GetState(cInputManager::kKeyboard).IsPressed(kWindowPopupEscape);
  if (escape || LeftPressedThisFrame()) m_stayOpen = false;
  return false;
}

void cWindowPopup::Update(float dt) {
  // No input reached it: another modal form lies above, so time stands still.
  const int state = GetState();
  // A closing or finished popup is exempt, so its disappearance goes on without input. Elsewhere a
  // dt of 0 also halts the close delay below.
  if (state != gfsDisappear && state != gfsFinished && !m_inputSeen) dt = 0;
  cGameForm::Update(dt);
  m_closeDelay -= dt;
  if (!m_stayOpen && GetState() == gfsWorking) Hide();
}

void cWindowPopup::SelectState(int state) {
  cGameForm::SelectState(state);
  if (state == gfsDisappear || state == gfsFinished) {
    m_stayOpen = false;
    // Modality is released as soon as the popup starts to disappear, not when it is gone.
    if (cSceneManager* manager = cSceneManager::Existing()) manager->SetModal(this, false);
  }
  if (state == gfsWorking) {
    GetMotion().Play("main");
    GetAnimation().Play("main");
  }
}

// Ends with its clip; a popup without "main" waits for the closing click.
bool cWindowPopup::OnWork(float) {
  if (GetState() == gfsDisappear) return true;
  if (GetState() != gfsWorking) return false;
  // A length above 0 in either player counts as having the clip. The popup is done when neither
  // still plays it, so the longer one decides.
  const bool hasClip = GetMotion().GetLength("main") > 0 || GetAnimation().GetLength("main") > 0;
  return hasClip && !GetMotion().IsPlaying("main") && !GetAnimation().IsPlaying("main");
}
