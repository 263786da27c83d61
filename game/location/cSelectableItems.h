#pragma once
// Objects of a location scene that the player picks up and carries with the
// mouse without putting them in the inventory: they carry "selectable" =
// "true" and have a twin named like them with "_i", the picture that rides
// on the cursor. Selecting hides the object, makes its twin follow the mouse
// and starts a drag of the name in the location logic, so a drop raises the
// usual drop events. One per location form; selection is never saved.
// Objects and twins are held by weak handle: the scene owns them.

#include <map>
#include <string>

#include "foundation/cMatrix4.h"
#include "scene/cGameObjectHandle.h"

class cGameObject;

struct SelectableEntry {
  cGameObjectHandle object;
  // Null when the object has no "_i" twin.
  cGameObjectHandle twin;
  // The twin's world matrix (the object's without a twin), put back on deselect.
  cMatrix4 savedMatrix;
};

class cSelectableItems {
 public:
  // The twin's depth and z scale while it follows the cursor.
  static constexpr float kCarriedDepth = -1770.0f;
  static constexpr float kCarriedDepthScale = 0.1f;

  cSelectableItems() = default;
  // Deselects, so no twin stays a follower of the cursor.
  ~cSelectableItems();
  cSelectableItems(const cSelectableItems&) = delete;
  cSelectableItems& operator=(const cSelectableItems&) = delete;

  // Finds the pairs below the scene root; sibling twins move under the root
  // at the next scene update.
  void Build(cGameObject* sceneRoot);
  void Select(const std::string& name);
  void Deselect();

  const std::string& GetSelected() const { return m_selected; }
  const SelectableEntry* FindEntry(const std::string& name) const;
  size_t GetCount() const { return m_entries.size(); }

 private:
  std::map<std::string, SelectableEntry> m_entries;
  std::string m_selected;
};
