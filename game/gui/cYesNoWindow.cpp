/*
 * Turns one click into profile settings: the constructor loads the scene and binds the buttons to
 * OnYes and OnNo, which meet in Answer with opposite flags. Answer writes to the current profile,
 * then hides and disables the window, and Show enables it again. Update only looks after the
 * cursor over the buttons.
 */
#include "gui/cYesNoWindow.h"

#include "foundation/Log.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

cYesNoWindow::cYesNoWindow(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {
  LoadSceneInto(*this, kScene);
  m_yes = FindChildRecursive("yes");
  m_no = FindChildRecursive("no");
  BindChildEventByPath("window_profile_small/yes", "on_click",
                       SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* sender) { OnYes(sender); })));
  BindChildEventByPath("window_profile_small/no", "on_click",
                       SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject* sender) { OnNo(sender); })));
  m_openSound.SetByName("window");
  m_closeSound.SetByName("close_window");
  m_deleteWhenFinished = true;
}

void cYesNoWindow::Show() {
  SetEnabled(true);
  cModalForm::Show();
}

void cYesNoWindow::Update(float dt) {
  if ((m_yes && m_yes->HitTestRecursive()) || (m_no && m_no->HitTestRecursive())) {
    GameMainForm* screen = GetGameMainForm();
    cCursorManagerBase* cursor = screen ? screen->GetCursorManager() : nullptr;
    if (cursor && !cursor->IsLocked()) cursor->RequestCursorName("cursor");
  }
  cModalForm::Update(dt);
}

// The flag means expert, not help, so a yes passes false.
void cYesNoWindow::OnYes(cGameObject*) { Answer(false); }

void cYesNoWindow::OnNo(cGameObject*) { Answer(true); }

void cYesNoWindow::Answer(bool expert) {
  if (GetState() != gfsWorking) return;
  // Without a profile nothing is stored, yet the window still closes.
  if (cGameProfile* profile = GetCurrentGameProfile()) {
    profile->SetTutorialsEnabled(true);
    profile->GetVariable("global.show_help") = "true";
    profile->SetExpertMode(expert);
  }
  DK_LOG("Help asked: %s", expert ? "no (expert)" : "yes");
  Hide();
  SetEnabled(false);
}
