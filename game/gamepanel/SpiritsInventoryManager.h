#pragma once
// The inventory of the spirits hidden-object game. The spirits to find stand
// from the start as shadows ("name_sh", count 1, disabled) in the slots under
// the panel's "spirits_panel"; every unit found adds one, flies in and turns
// the shadow into the real picture once its flight has left the centre show.
// Found units are carried and used like panel items. The counts (shadow
// included) live in the location's own record, not in the game profile.
// Made by its location form; the slots are bound on the first Rebuild.

#include <string>
#include <vector>

#include "gamepanel/cInventoryManagerBase.h"
#include "scene/cGameObjectHandle.h"

class cLocationForm;
class LocationFormProfile;

class SpiritsInventoryManager : public cInventoryManagerBase {
 public:
  SpiritsInventoryManager(cGameObject* panel, cLocationForm* locationForm);
  // Empties the panel's slots when they still report to this manager.
  ~SpiritsInventoryManager() override;

  // At least `count` found units; the shadow does not count.
  bool HasItem(const std::string& name, int count) override;
  bool ProcessInput() override;
  void Update(float dt) override;
  // Binds the slots once; later calls do nothing.
  void Rebuild() override;
  // Style "shadow" takes a slot; otherwise one unit of a held shadow is
  // found per call (a negative count removes units).
  void AddItem(const cItemRecord& record) override;
  // Takes out at most what the slot holds, in slot and record alike.
  void RemoveItem(const std::string& name, int count) override;
  // Moves the record's list back in, a shadow and its found units per entry.
  void LoadFromProfile() override;
  // A unit still flying in is not taken.
  void SelectItem(cInventoryObject* item) override;
  void UpdateItemVisibility(cInventoryObject* item) override;
  // A shadow takes no clicks.
  bool CanClickItem(cInventoryObject* item) override;

  bool IsBound() const { return m_bound; }
  cGameObject* GetSpiritsPanel() const;
  const std::vector<cInventoryObject*>& GetPendingPictures() const { return m_pendingPictures; }

 private:
  // The location's record; made when `create` and missing.
  LocationFormProfile* Record(bool create) const;
  void AddShadow(const cItemRecord& record);
  void AddFoundUnit(const cItemRecord& record);
  void DropOnShadowPanelPress();

  cLocationForm* m_locationForm = nullptr;
  // The panel outlives most locations but not all of them.
  cGameObjectHandle m_panelHandle;
  std::vector<cInventoryObject*> m_pendingPictures;
  bool m_bound = false;
};
