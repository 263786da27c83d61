/*
 * Composes the version line and puts it into a given form, and builds the about window that shows
 * it. The scene is loaded first, because binding "ok" and filling the text both look for objects
 * that come from it.
 */
#include "gui/cAboutForm.h"

#include "foundation/TextEncoding.h"
#include "resources/cTextManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cBuildInfo.h"

std::string GetAboutVersionText() {
  return WideToString(GetTextManager()->GetText("about/about_version")) + " " + cBuildInfo::GetVersion();
}

void ShowAboutVersionText(cGameObject* form) {
  if (cGameObject* text = form ? form->FindChildRecursive("text_version") : nullptr)
    SetWideStringProperty(text, "text", StringToWide(GetAboutVersionText()));
}

cAboutForm::cAboutForm() : cModalForm(kName, nullptr) {
  LoadSceneInto(*this, kName);
  cAboutForm* self = this;
  BindChildEvent("ok", "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->Hide(); })));
  ShowAboutVersionText(this);
  m_deleteWhenFinished = true;
  cSceneManager* scene = GetSceneManager();
  scene->PostDeferred(this, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}
