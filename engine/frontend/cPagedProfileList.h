#pragma once
// The profile list on a paged form: the names, fields and actions of
// cProfileList over pages the player flips through. Always without create
// mode (the "create" button renames when there is no "rename"); further
// pages are copied from a scene node by derived forms.

#include <string>
#include <vector>

#include "frontend/cPagedListForm.h"
#include "frontend/cProfileList.h"

class cSceneNode;

class cPagedProfileList : public cPagedListForm, public cProfileList {
 public:
  cPagedProfileList(const std::string& name, cGameObject* parent)
      : cPagedListForm(name, parent), cProfileList(static_cast<cGameObject&>(*this)) {}

  // `pageSource` is the node further pages are copied from (null: no pages).
  void Attach(cGameObject* usersWindow, const std::vector<std::u16string>& names, const std::u16string& selected,
              const cSceneNode* pageSource) {
    if (GetUsersWindow()) return;
    m_pageSource = pageSource;
    cProfileList::Attach(usersWindow, names, selected, false);
  }

 protected:
  const cSceneNode* GetPageSource() const { return m_pageSource; }

 private:
  const cSceneNode* m_pageSource = nullptr;
};
