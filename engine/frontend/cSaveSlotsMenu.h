#pragma once
// The save-slots window (cheat mode): the profile manager's save slots on
// the paged profile list over the scene "profile_menu", to load, rename and
// delete them. It holds that scene from construction to destruction, as
// further pages are copied from its "window_users". Choosing a slot loads it
// and hides the window.

#include <string>

#include "frontend/cPagedProfileWindow.h"

class cSceneResource;

class cSaveSlotsMenu : public cPagedProfileWindow {
 public:
  // The main menu passes "save_slots_menu" and no parent. Built outside the
  // tree; its move under the camera is posted.
  cSaveSlotsMenu(const std::string& name, cGameObject* parent);
  ~cSaveSlotsMenu() override;

  // Lists the slots anew and selects the first.
  void Show() override;

  void OnNameRenamed(const std::u16string& oldName, const std::u16string& newName) override;
  void OnNameChosen(const std::u16string& name) override;
  void OnNameDeleted(const std::u16string& name) override;

 private:
  cSceneResource* m_scene = nullptr;
};
