/*
 * A window that keeps its entry with the scene manager's modal forms in step with its own state.
 * OnLoaded finds the close button, Show uses it to decide whether the form is modal, and
 * SelectState and the destructor end that again. Loading must therefore come before Show.
 */
#include "shell/cSimpleForm.h"

#include "devtools/AutoPlayerConnector.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"

cSimpleForm::cSimpleForm(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {}

cSimpleForm::~cSimpleForm() {
  // Keeps the scene manager from holding on to a form that is being destroyed.
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, false);
}

void cSimpleForm::OnLoaded() {
  cGameForm::OnLoaded();
  m_closeButton = FindChildByPath("form/close");
  if (!m_closeButton) return;
  cSimpleForm* self = this;
  m_closeButton->SetEventHandler("on_click",
                                 SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->OnCloseClicked(); })));
}

void cSimpleForm::OnCloseClicked() {
  // A second click while the form is already disappearing does nothing.
  if (GetState() != gfsAppear && GetState() != gfsWorking) return;
  SetEnabled(false);
  Hide();
}

void cSimpleForm::Show() {
  cGameForm::Show();
  if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, m_closeButton != nullptr);
  // Undoes the disabling done by OnCloseClicked, so a closed form can be shown again.
  SetEnabled(true);
  if (m_closeButton) TellConnector();
}

// The test driver waits, then clicks the close button and just below it.
void cSimpleForm::TellConnector() { SendCloseClicks(m_closeButton, kConnectorWaitMs, kConnectorSecondClickDy); }

void cSimpleForm::SelectState(int state) {
  cGameForm::SelectState(state);
  // Modality ends as soon as the form starts to disappear, not when it has gone.
  if (state == gfsIdle || state == gfsDisappear || state == gfsFinished) {
    if (cSceneManager* scene = cSceneManager::Existing()) scene->SetModal(this, false);
  }
}

void cSimpleForm::Update(float dt) {
  // For the form of this name, each update shows the game panel again.
  if (GetName() == "ispy_complete") {
    GameMainForm* screen = GetGameMainForm();
    if (cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr) panel->SetPanelShown(true);
  }
  cGameForm::Update(dt);
}
