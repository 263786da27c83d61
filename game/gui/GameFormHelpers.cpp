/*
 * Form steps and a minigame pause that several screens share, kept as free functions without state
 * of their own.
 */
#include "gui/GameFormHelpers.h"

#include "minigame/cMinigameBase.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

void ModalFormSelectState(cGameForm& form, int state) {
  const bool modal = state >= 1 && state <= 3;
  GetSceneManager()->SetModal(&form, modal);
  // The qualified name switches virtual dispatch off; a plain form.SelectState would re-enter the
  // override that called this and recurse without end.
  form.cGameForm::SelectState(state);
}

void PlainFormUpdate(cGameForm& form, float dt) { form.cGameForm::Update(dt); }

void PauseActiveMinigame() {
  // Without an active minigame nothing is touched, not even the panel.
  if (!g_activeMinigame) return;
  GameMainForm* screen = GetGameMainForm();
  if (cObjectsManagerBase* objects = screen ? screen->GetGameObjectsManager() : nullptr) objects->SetPaused(true);
  g_activeMinigame->SetEnabled(false);
  if (cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr) panel->Update(0.0f);
}
