/*
 * Plays the credits roll in a modal form and keeps the main menu and its sounds quiet meanwhile.
 * Show starts the clip, SelectState switches menu and sounds off and back on as a pair, and
 * OnInput closes the form.
 */
#include "gui/cCreditsForm.h"

#include "foundation/cInputManager.h"
#include "gui/cAboutForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "sound/cSoundPlayer.h"

cCreditsForm::cCreditsForm() : cModalForm(kName, cSceneManager::Existing() ? GetSceneManager()->GetDefaultCamera() : nullptr) {
  LoadSceneInto(*this, kName);
  ShowAboutVersionText(this);
  m_deleteWhenFinished = true;
}

void cCreditsForm::Show() {
  PlayAnimation(this, kClip);
  cModalForm::Show();
}

void cCreditsForm::SelectState(int state) {
  cModalForm::SelectState(state);
  if (state == gfsWorking && !m_menuPaused) {
    m_menuPaused = true;
    GetFormsManager()->SetMainMenuActive(false);
    GetSoundPlayer()->PauseAll();
  } else if (state == gfsDisappear && m_menuPaused) {
    m_menuPaused = false;
    GetFormsManager()->SetMainMenuActive(true);
    GetSoundPlayer()->ResumeAll();
  }
}

bool cCreditsForm::OnInput() {
  const bool clicked = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
  // The end of the clip counts only in the working state, while a click closes the form in other
  // states too.
  if (clicked || (GetState() == gfsWorking && !IsAnimationPlaying(this, kClip))) HideUnlessDisappearing();
  return false;
}
