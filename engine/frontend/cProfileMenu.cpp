/*
 * Turns the actions of the name list into profile manager calls and asks the manager for the names
 * again each time the window is shown. Name checks answer through the manager's lookup, which
 * ignores case, while create, rename, select and delete hand the name on unchanged. Choosing a
 * name is the one action here that also hides the window.
 */
#include "frontend/cProfileMenu.h"

#include <vector>

#include "foundation/Log.h"
#include "frontend/cFormSlot.h"
#include "frontend/cProfileManager.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

std::vector<std::u16string> ProfileMenuNames() {
  std::vector<std::u16string> names;
  GetProfileManager()->GetProfileNames(names);
  return names;
}

}  // namespace

// The two slots are kept as references, so a handler put into them after construction is the one
// that gets invoked.
cProfileMenu::cProfileMenu(const std::string&, cGameObject* parent)
    : cProfileListForm("Profile Menu", parent),
      m_backSlot(GetEventSlot("on_back")),
      m_createNewSlot(GetEventSlot("on_create_new")) {
  if (cSceneResource* scene = cSceneResource::Find("profile_menu")) {
    if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(scene);
  } else {
    DK_WARNING("Profile menu: scene \"profile_menu\" is missing");
  }
  GetMotion().SetLoop("working", true);
  if (cGameObject* window = FindChildRecursive("window_users")) {
    Attach(window, ProfileMenuNames(), GetProfileManager()->GetCurrentName(), true);
    for (cGameObject* field : GetNameFields()) field->SetProperty("replaceMissingCharacters", "true");
  }
  if (cSceneManager* manager = cSceneManager::Existing())
    manager->PostDeferred(this, manager->GetDefaultCamera(), nullptr);
}

void cProfileMenu::Show() {
  cModalForm::Show();
  SetNames(ProfileMenuNames(), GetProfileManager()->GetCurrentName());
}

bool cProfileMenu::IsNameFree(const std::u16string& name) {
  return !name.empty() && !GetProfileManager()->ProfileExists(name);
}

// A change of case alone is refused: with "anna" stored, renaming it to "Anna" finds "Anna" as
// existing, so the new name is not free.
bool cProfileMenu::CanRename(const std::u16string& oldName, const std::u16string& newName) {
  return GetProfileManager()->ProfileExists(oldName) && IsNameFree(newName);
}

void cProfileMenu::OnNameCreated(const std::u16string& name) {
  GetProfileManager()->CreateProfile(name);
  InvokeFormCallback(SharedPtr<cObjectHandler>(m_createNewSlot), this);
}

void cProfileMenu::OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) {
  GetProfileManager()->RenameProfile(oldName, newName);
}

void cProfileMenu::OnNameChosen(const std::u16string& name) {
  cProfileManager* profiles = GetProfileManager();
  // The result is not needed: selecting the player who is already current returns false, and OK
  // must still close the window. The damage report follows because this load may be what finds a
  // damaged profile.
  profiles->SelectProfile(name);
  profiles->ReportDamaged();
  Hide();
  InvokeFormCallback(SharedPtr<cObjectHandler>(m_backSlot), this);
}

void cProfileMenu::OnNameDeleted(const std::u16string& name) { GetProfileManager()->DeleteProfile(name); }

void cProfileMenu::OnFieldShown(const std::u16string& name, cGameObject* field) {
  GetProfileManager()->SendToProfile(name, field);
}
