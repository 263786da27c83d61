#pragma once
// "add_inventory_form": the window that presents the items a script gives
// (their pictures side by side, their names, a heading and a close button;
// the scene "ispy_complete"). When the player closes it, the items go to the
// inventory through the location that gave them, each flying from the place
// where the window showed it.
//
// There is one per game screen, under the screen, kept in the screen's
// simple-form list until the next location switch empties the list.

#include <string>
#include <vector>

#include "scene/cGameObjectHandle.h"
#include "shell/cSimpleForm.h"

class cLocationForm;

// One item being given: its name, an object reference the form does not
// use, and the units to add.
struct sAddInventoryEntry {
  std::string name;
  std::string object;
  int count = 1;
};

class cAddInventoryForm : public cSimpleForm {
 public:
  static constexpr const char* kName = "add_inventory_form";
  static constexpr const char* kSceneName = "ispy_complete";
  static constexpr const char* kPictureNamePrefix = "dynamic_item";
  // Pictures are shown for one to three items.
  static constexpr size_t kMaxPlaces = 3;

  cAddInventoryForm(const std::string& name, cGameObject* parent);

  // The game screen's form from its simple-form list; built under the screen
  // from "ispy_complete" and listed when missing. Null without a game screen.
  static cAddInventoryForm* Obtain();

  using cSimpleForm::Show;
  // Shown through the simple-form list (unless already open), then the items.
  void Show(cLocationForm* location, const std::vector<sAddInventoryEntry>& items);
  void Show() override;
  bool OnInput() override;
  void SelectState(int state) override;

  // Replaces what the window shows by these items.
  void SetItems(cLocationForm* location, const std::vector<sAddInventoryEntry>& items);

  const std::vector<sAddInventoryEntry>& GetItems() const { return m_items; }
  // One per item where a place exists; null for an item without one.
  const std::vector<cGameObject*>& GetHolders() const { return m_holders; }

 private:
  void ClearPresentation();
  void FindHolders(size_t itemCount);
  void PresentItem(cGameObject* holder, const sAddInventoryEntry& item, size_t index);
  void HandOverItems();
  void DropPictures();

  std::vector<sAddInventoryEntry> m_items;
  std::vector<cGameObject*> m_holders;
  // The location may be destroyed while the window is open.
  cGameObjectHandle m_location;
};
