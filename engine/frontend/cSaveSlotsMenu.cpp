/*
 * Feeds the profile manager's save slot names to the paged window and turns the window's callbacks
 * into slot operations. The constructor loads the scene and attaches the window with the names of
 * that moment; each Show reads the names again before it opens, so slots saved or removed since
 * are shown correctly.
 */
#include "frontend/cSaveSlotsMenu.h"

#include <vector>

#include "foundation/Log.h"
#include "frontend/cProfileManager.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

std::vector<std::u16string> SaveSlotMenuNames() {
  std::vector<std::u16string> names;
  if (cProfileManager* profiles = GetProfileManager()) profiles->GetSaveSlotNames(names);
  return names;
}

std::u16string FirstSaveSlotName(const std::vector<std::u16string>& names) {
  return names.empty() ? std::u16string() : names.front();
}

}  // namespace

cSaveSlotsMenu::cSaveSlotsMenu(const std::string& name, cGameObject* parent)
    : cPagedProfileWindow(name, parent), m_scene(cSceneResource::Find("profile_menu")) {
  // A missing scene is only logged: root stays null, so no form is loaded and Attach would get no
  // node to copy pages from.
  if (!m_scene) DK_WARNING("Save slots: scene \"profile_menu\" is missing");
  const cSceneNode* root = m_scene ? m_scene->GetRootNode() : nullptr;
  if (root) Load(*root);
  GetMotion().SetLoop("working", true);
  if (cGameObject* window = FindChildRecursive("window_users")) {
    const std::vector<std::u16string> names = SaveSlotMenuNames();
    // Further pages are copies of the scene's own window.
    Attach(window, names, FirstSaveSlotName(names), root ? m_scene->FindNode("window_users", root) : nullptr);
  }
  if (cSceneManager* manager = cSceneManager::Existing())
    manager->PostDeferred(this, manager->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}

cSaveSlotsMenu::~cSaveSlotsMenu() {
  // Gives back the reference from Find, kept this long because further pages are copied from the
  // scene's node.
  if (m_scene) cResourceManager::ReleaseResource(m_scene);
}

void cSaveSlotsMenu::Show() {
  const std::vector<std::u16string> names = SaveSlotMenuNames();
  SetNames(names, FirstSaveSlotName(names));
  cPagedProfileWindow::Show();
}

void cSaveSlotsMenu::OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) {
  GetProfileManager()->RenameSlot(oldName, newName);
}

void cSaveSlotsMenu::OnNameChosen(const std::u16string& name) {
  // An empty name loads nothing, but the window still closes.
  if (!name.empty()) GetProfileManager()->LoadFromSlot(name);
  Hide();
}

void cSaveSlotsMenu::OnNameDeleted(const std::u16string& name) { GetProfileManager()->DeleteSlot(name); }
