#include "gui/cAboutForm.h"

#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

cAboutForm::cAboutForm() : cModalForm(kName, nullptr) {
  ++s_created;
  LoadSceneInto(*this, kName);
  cAboutForm* self = this;
  BindChildEvent("ok", "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([self](cGameObject*) { self->Hide(); })));
  m_deleteWhenFinished = true;
  cSceneManager* scene = GetSceneManager();
  scene->PostDeferred(this, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}
