#pragma once
// The modal paged profile list. When there are more names than the users
// window has name fields, its contents are repeated on further pages, one
// window width apart, under "pages_parent" in a "pages_clip" clip rectangle
// of the window's box; the buttons stay in the window and serve every page.
// The pages are built once, under the scene lock (possibly on a loading
// thread), and "pages_clip" reaches the window through a deferred move.

#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "frontend/cPagedProfileList.h"

class cSceneManager;

class cPagedProfileWindow : public cPagedProfileList {
 public:
  cPagedProfileWindow(const std::string& name, cGameObject* parent) : cPagedProfileList(name, parent) {}

  // Shown and hidden as a modal form.
  void Show() override;
  void Hide() override;
  void CollectNameFields(int count) override;

  int GetFieldsPerPage() const { return m_fieldsPerPage; }
  cGameObject* GetBuiltPagesParent() const { return m_builtPagesParent; }
  const cBox3& GetPageBox() const { return m_pageBox; }

 private:
  // Under the scene lock.
  void BuildPages(cSceneManager& scene, int count);
  bool BuildPage(cSceneManager& scene);

  cGameObject* m_builtPagesParent = nullptr;
  std::vector<cGameObject*> m_builtPages;
  int m_fieldsPerPage = 0;
  cBox3 m_pageBox;
};
