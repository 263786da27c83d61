#pragma once
// A list of names in the numbered text fields "user_text_0", 1, ... of a
// users window, with one selected name and the buttons "create", "rename",
// "delete" and "ok". It keeps its own copy of the names; what the actions
// mean is left to derived forms through the virtual operations, which do
// nothing here (a plain list checks names against its own list). The create
// and rename prompts run on the shared edit window. Not an object itself: a
// form mixes it in (cProfileListForm is modal, cPagedProfileList pages), and
// the form is the owner passed to the create prompt.

#include <string>
#include <vector>

#include "scene/cGameObject.h"

class cProfileList {
 public:
  explicit cProfileList(cGameObject& owner);
  virtual ~cProfileList() = default;
  cProfileList(const cProfileList&) = delete;
  cProfileList& operator=(const cProfileList&) = delete;

  // Binds the list to its window once; a null window leaves it unattached.
  // The name fields are collected with the number of names.
  void Attach(cGameObject* usersWindow, const std::vector<std::u16string>& names, const std::u16string& selected,
              bool createMode);
  void SetNames(const std::vector<std::u16string>& names, const std::u16string& selected);
  // Writes the names into the fields and enables the buttons.
  void Refresh();

  virtual bool IsNameFree(const std::u16string& name);
  virtual bool CanRename(const std::u16string& oldName, const std::u16string& newName);
  virtual void CollectNameFields(int count);
  virtual void OnNameCreated(const std::u16string&) {}
  virtual void OnNameRenamed(const std::u16string&, const std::u16string&) {}
  virtual void OnNameChosen(const std::u16string&) {}
  virtual void OnNameDeleted(const std::u16string&) {}
  virtual void OnFieldShown(const std::u16string&, cGameObject*) {}

  // With an argument the prompt starts from a fixed text (create: empty,
  // rename: the selected name); without one from what the field held last.
  void OpenCreatePrompt(cGameObject* argument);
  void OpenRenamePrompt(cGameObject* argument);
  void AcceptCreate(cGameObject* sender);
  void CancelCreate(cGameObject* sender);
  void AcceptRename(cGameObject* sender);
  // The delete button: asks, and "Yes" deletes the selected name.
  void AskDelete(cGameObject* sender);
  void DeleteSelected(cGameObject* sender);
  void OnFieldClick(cGameObject* field);

  const std::vector<std::u16string>& GetNames() const { return m_names; }
  const std::u16string& GetSelectedName() const { return m_selected; }
  const std::vector<cGameObject*>& GetNameFields() const { return m_nameFields; }
  cGameObject* GetUsersWindow() const { return m_usersWindow; }
  void SetCancelAllowedWithoutProfiles(bool allowed) { m_cancelAllowedWithoutProfiles = allowed; }
  bool IsCancelAllowedWithoutProfiles() const { return m_cancelAllowedWithoutProfiles; }

 protected:
  // For a list whose fields span more than the users window.
  void AppendNameFields(const std::vector<cGameObject*>& fields) {
    m_nameFields.insert(m_nameFields.end(), fields.begin(), fields.end());
  }
  SharedPtr<cObjectHandler> MakeListHandler(void (cProfileList::*method)(cGameObject*));

 private:
  cGameObject& m_owner;
  cGameObject* m_usersWindow = nullptr;
  std::vector<cGameObject*> m_nameFields;
  cGameObject* m_renameButton = nullptr;
  cGameObject* m_deleteButton = nullptr;
  bool m_createMode = true;
  bool m_cancelAllowedWithoutProfiles = true;
  cGameObject* m_createButton = nullptr;
  std::vector<std::u16string> m_names;
  std::u16string m_selected;
  bool m_refreshing = false;
};
