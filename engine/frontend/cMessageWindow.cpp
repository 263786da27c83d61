/*
 * Gives the message windows their common steps: loading the scene, finding parts, setting texts,
 * showing and answering. A derived window asks AcceptsShow first, then sets texts and slots, and
 * calls ShowOnTop last, so a refused message changes nothing on screen.
 */
#include "frontend/cMessageWindow.h"

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneResource.h"

cMessageWindow::cMessageWindow(const std::string& name, const std::string& scene, const std::string& panel)
    : cModalForm(name, nullptr), m_panel(panel) {
  if (cSceneResource* resource = cSceneResource::Find(scene)) {
    if (const cSceneNode* root = resource->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(resource);
  } else {
    DK_WARNING("Message window \"%s\": scene \"%s\" is missing", name.c_str(), scene.c_str());
  }
  // The form plays "working" for as long as it works.
  GetMotion().SetLoop("working", true);
}

cMessageWindow::~cMessageWindow() { ForgetMessageWindow(this); }

bool cMessageWindow::AcceptsShow() const {
  const int state = GetState();
  return state != gfsAppear && state != gfsWorking;
}

// The panel "window_profile_small" and the name "ok" give the path "window_profile_small/ok".
cGameObject* cMessageWindow::Part(const std::string& name) const { return FindChildByPath(m_panel + "/" + name); }

void cMessageWindow::SetTexts(const std::u16string& title, const std::u16string& text) {
  if (cGameObject* object = Part("text_title")) SetWideStringProperty(object, "text", title);
  if (cGameObject* object = Part("text_window")) SetWideStringProperty(object, "text", text);
}

void cMessageWindow::ShowOnTop() {
  MoveInParent(false);
  Show();
}

void cMessageWindow::Answer(SharedPtr<cObjectHandler>& slot) {
  // A copy: the handler may bind another one to this window.
  const SharedPtr<cObjectHandler> handler = slot;
  // The handler runs before Hide, so for a window that is appearing or working AcceptsShow still
  // returns false during the call, unless the handler itself changes the state.
  if (handler) handler->Invoke(nullptr);
  Hide();
}

bool cMessageWindow::IsNewKeyPress(int key) {
  return GetInputManager()->GetState(cInputManager::kKeyboard).IsPressed(key);
}
