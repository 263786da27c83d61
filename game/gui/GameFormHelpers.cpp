#include "gui/GameFormHelpers.h"

#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"

void ModalFormSelectState(cGameForm& form, int state) {
  const bool modal = state >= 1 && state <= 3;
  GetSceneManager()->SetModal(&form, modal);
  form.cGameForm::SelectState(state);
}

void PlainFormUpdate(cGameForm& form, float dt) { form.cGameForm::Update(dt); }
