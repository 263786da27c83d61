#pragma once
// The profile window "Profile Menu": the list form over the scene
// "profile_menu", whose names and actions are the profile manager's. Raises
// "on_back" after a profile was chosen with OK and "on_create_new" after one
// was created. Main thread only.

#include <string>

#include "frontend/cProfileListForm.h"

class cProfileMenu : public cProfileListForm {
 public:
  // The scene name is not used: the window is always "profile_menu". Built
  // outside the tree; its move under the camera is posted.
  cProfileMenu(const std::string& scene, cGameObject* parent);

  // Reloads the names from the manager and selects the current profile.
  void Show() override;

  bool IsNameFree(const std::u16string& name) override;
  bool CanRename(const std::u16string& oldName, const std::u16string& newName) override;
  void OnNameCreated(const std::u16string& name) override;
  void OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) override;
  void OnNameChosen(const std::u16string& name) override;
  void OnNameDeleted(const std::u16string& name) override;
  void OnFieldShown(const std::u16string& name, cGameObject* field) override;

 private:
  SharedPtr<cObjectHandler>& m_backSlot;
  SharedPtr<cObjectHandler>& m_createNewSlot;
};
