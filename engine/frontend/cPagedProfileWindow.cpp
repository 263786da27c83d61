#include "frontend/cPagedProfileWindow.h"

#include <string>

#include "foundation/Log.h"
#include "scene/cGameButtonBase.h"
#include "scene/cGameClipRect.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneNodeView.h"

void cPagedProfileWindow::Show() {
  cPagedListForm::Show();
  if (cSceneManager* manager = cSceneManager::Existing()) manager->SetModal(this, true);
}

void cPagedProfileWindow::Hide() {
  cPagedListForm::Hide();
  if (cSceneManager* manager = cSceneManager::Existing()) manager->SetModal(this, false);
}

void cPagedProfileWindow::CollectNameFields(int count) {
  cProfileList::CollectNameFields(count);
  m_fieldsPerPage = int(GetNameFields().size());
  cGameObject* window = GetUsersWindow();
  if (!GetPageSource() || !window || m_fieldsPerPage >= count || !m_builtPages.empty()) return;
  // A window without name fields would need endless pages.
  if (m_fieldsPerPage == 0) {
    DK_WARNING("Paged profile list: \"%s\" has no name fields to page", window->GetName().c_str());
    return;
  }
  cSceneManager* scene = cSceneManager::Existing();
  if (!scene) return;
  m_pageBox = window->GetTransform().m_localBounds;
  // Pages stand one box width apart: without a box there is no width.
  if (m_pageBox.IsEmpty()) {
    DK_WARNING("Paged profile list: \"%s\" has no box to page", window->GetName().c_str());
    return;
  }
  // Possibly on the loading thread: "pages_clip" reaches the window only by
  // a deferred move.
  scene->Lock();
  auto* clip = new cGameClipRect("pages_clip", nullptr);
  clip->GetTransform().m_localBounds = m_pageBox;
  clip->GetTransform().m_boundsDirty = true;
  m_builtPagesParent = new cGameObject("pages_parent", clip);
  BuildPages(*scene, count);
  scene->Unlock();
  SetPages(m_builtPages);
  scene->PostDeferred(clip, window, SharedPtr<cObjectHandler>());
}

void cPagedProfileWindow::BuildPages(cSceneManager& scene, int count) {
  bool built = BuildPage(scene);
  while (built && m_fieldsPerPage < count) {
    count -= m_fieldsPerPage;
    built = BuildPage(scene);
  }
}

// Page 0 takes the window's own contents, later pages those of a copy of
// the page source; buttons of every kind stay in the window. Children keep
// their order, so pages draw as the window did. Under the scene lock.
bool cPagedProfileWindow::BuildPage(cSceneManager& scene) {
  const size_t number = m_builtPages.size();
  auto* page = new cGameObject("page_" + std::to_string(number), m_builtPagesParent);
  page->GetTransform().m_local.SetTranslation(float(number) * (m_pageBox.max.x - m_pageBox.min.x), 0.0f, 0.0f);
  page->GetTransform().m_worldDirty = true;
  m_builtPages.push_back(page);
  cGameObject* contents = GetUsersWindow();
  cGameObject* copy = nullptr;
  if (number > 0) {
    copy = scene.CreateObject(GetPageSource(), nullptr);
    if (!copy) return false;
    std::vector<cGameObject*> fields;
    copy->CollectNumberedChildren(fields, "user_text_", 0);
    AppendNameFields(fields);
    contents = copy;
  }
  const std::vector<cGameObject*> children = contents->GetChildren();
  for (cGameObject* child : children) {
    if (dynamic_cast<cGameButtonBase*>(child) || child->GetName() == "pages_clip") continue;
    child->SetParent(page, false);
    child->GetAnimation().ApplyToTransform(true);
  }
  delete copy;
  return true;
}
