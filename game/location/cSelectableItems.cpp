/*
 * Pairs each pickable object of a scene with its carried twin and swaps the two while the item is
 * held. Build fills the map by name; Select and Deselect look the pair up again through weak
 * handles, so either side may have gone by then. Both end any inventory selection as well, so an
 * inventory item and a carried object are not held together. m_selected names the carried item,
 * and empty means none.
 */
#include "location/cSelectableItems.h"

#include <vector>

#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"

namespace {

cGamePanel* SelectablePanel() { return FindGamePanel(); }

cCursorManager* SelectableCursor() {
  cGamePanel* panel = SelectablePanel();
  return panel ? panel->GetGameCursor() : nullptr;
}

void CancelInventorySelection() {
  cGamePanel* panel = SelectablePanel();
  if (cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr)
    inventory->CancelSelection(true);
}

}  // namespace

cSelectableItems::~cSelectableItems() {
  // Only the cursor's side: the inventory and the logic may be going too.
  if (m_selected.empty()) return;
  const SelectableEntry* entry = FindEntry(m_selected);
  cCursorManager* cursor = SelectableCursor();
  cGameObject* twin = entry ? entry->twin.Get() : nullptr;
  if (twin && cursor) cursor->DetachObject(twin);
  m_selected.clear();
}

const SelectableEntry* cSelectableItems::FindEntry(const std::string& name) const {
  auto it = m_entries.find(name);
  return it == m_entries.end() ? nullptr : &it->second;
}

// Entries are added or overwritten by name and none are removed, so of two selectable objects with
// the same name the later one wins.
void cSelectableItems::Build(cGameObject* sceneRoot) {
  if (!sceneRoot) return;
  std::vector<cGameObject*> found;
  CollectObjectsByProperty(sceneRoot, found, "selectable", "true");
  cSceneManager* scene = cSceneManager::Existing();
  for (cGameObject* object : found) {
    const std::string& name = object->GetName();
    cGameObject* parent = object->GetParent();
    // The twin of "lamp" is "lamp_i", looked for under the object's own parent first and under the
    // scene root after that. Only a twin from the first search is posted to move under the root.
    cGameObject* twin = parent ? parent->FindChild(name + "_i") : nullptr;
    if (twin && scene)
      scene->PostDeferred(twin, sceneRoot, SharedPtr<cObjectHandler>());
    else if (!twin)
      twin = sceneRoot->FindChild(name + "_i");
    SelectableEntry& entry = m_entries[name];
    entry.object = object->GetHandle();
    entry.twin = twin ? twin->GetHandle() : cGameObjectHandle();
    entry.savedMatrix = (twin ? twin : object)->GetTransform().m_world;
    if (!twin) continue;
    twin->SetVisible(false);
    SetStringPropertyFromCString(twin, "__selectable_item_csr", "true");
  }
}

void cSelectableItems::Select(const std::string& name) {
  CancelInventorySelection();
  // Must come before the matrix is saved below: when the same name is chosen again, the twin has
  // to be back at its resting place, or its carried pose would be saved as home. An unknown name
  // still drops the former item.
  Deselect();
  auto it = m_entries.find(name);
  if (it == m_entries.end()) return;
  SelectableEntry& entry = it->second;
  cGameObject* object = entry.object.Get();
  cGameObject* twin = entry.twin.Get();
  if (object) object->SetVisible(false);
  if (cGameObject* source = twin ? twin : object) entry.savedMatrix = source->GetTransform().m_world;
  if (twin) {
    twin->SetVisible(true);
    cSceneManager* scene = cSceneManager::Existing();
    const cVector3 mouse = scene ? scene->GetPickRay().origin : cVector3(0.0f, 0.0f, 0.0f);
    // The twin starts at the pointer before the cursor takes it over. Without a scene it starts at
    // x = 0, y = 0.
    cMatrix4 world;
    world.SetTranslation(mouse.x, mouse.y, kCarriedDepth);
    world.m[2][2] = kCarriedDepthScale;
    twin->GetTransform().SetWorldMatrix(world);
    if (cCursorManager* cursor = SelectableCursor()) cursor->AttachObject(cMatrix4::Identity(), twin);
  }
  // The logic is told even if the entry has no twin or its object is gone; only an unknown name
  // skips this.
  if (cLocationForm* location = GetGameMainLocation())
    location->GetLogic().OnDrop(name, false);
  m_selected = name;
}

void cSelectableItems::Deselect() {
  if (m_selected.empty()) return;
  const SelectableEntry* found = FindEntry(m_selected);
  cGameObject* twin = found ? found->twin.Get() : nullptr;
  cGameObject* object = found ? found->object.Get() : nullptr;
  cCursorManager* cursor = SelectableCursor();
  if (twin) {
    if (cursor) cursor->DetachObject(twin);
    twin->SetVisible(false);
    // Done after the detach, when the cursor no longer carries the twin.
    twin->GetTransform().SetWorldMatrix(found->savedMatrix);
  }
  // Select only hid the object and never moved it, so its visibility is all there is to undo.
  if (object) object->SetVisible(true);
  // Cleared before the cancel, so a call that leads back into Deselect returns at once.
  m_selected.clear();
  CancelInventorySelection();
  if (cursor) cursor->SetCursorItem(nullptr, false, false);
}
