#include "gui/cLoadingForm.h"

#include "frontend/cBusyTask.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

cLoadingForm::cLoadingForm(const std::string& name, cGameObject* parent, const std::string& sceneName)
    : cGameForm(name, nullptr) {
  if (cSceneResource* scene = cSceneResource::Find(sceneName)) {
    if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(scene);
  }
  if (cSceneManager* manager = cSceneManager::Existing())
    manager->PostDeferred(this, parent, SharedPtr<cObjectHandler>());
}

// The global working form must never point at a deleted form: the next busy
// task would show it.
cLoadingForm::~cLoadingForm() {
  if (GetWorkingForm() == this) SetWorkingForm(nullptr);
}

void cLoadingForm::Show() {
  cGameForm::Show();
  // A scene without "progress" just shows.
  GetAnimation().Play("progress");
  GetMotion().Play("progress");
}

cLoadingForm* cLoadingForm::ShowWorkingForm() {
  auto* form = new cLoadingForm("loading", GetSceneManager()->GetDefaultCamera());
  SetWorkingForm(form);
  return form;
}
