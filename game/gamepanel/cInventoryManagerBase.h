#pragma once
// The common base of the game's inventories: the panel's own strip
// (cInventoryManager) and one a spirits list installs. It owns the
// selection (the item riding on the cursor), the events every slot object
// fires ("click", "select", "drop", "check_visible"), the slot list and the
// operations that do not depend on the layout. The panel holds one active
// inventory, forwards input and updates to it; the location logic and the
// script commands ask it about items. Main thread only.

#include <string>
#include <vector>

#include "gamepanel/cItemRecord.h"
#include "gamepanel/cSlotList.h"

class cDeviceModel;
class cGameObject;
class cInventoryObject;

class cInventoryManagerBase {
 public:
  explicit cInventoryManagerBase(cGameObject* owner = nullptr) : m_owner(owner) {}
  virtual ~cInventoryManagerBase() = default;

  virtual bool HasItem(const std::string& name, int count) { return false; }
  virtual const std::string& GetSelectedName() const { return m_selectedName; }
  // Pending cancel and the per-frame flags; never keeps the input.
  virtual bool ProcessInput();
  // Clears the tooltip no item took, then advances the slots.
  virtual void Update(float dt);
  virtual void Rebuild() { SelectItem(nullptr); }
  virtual void DropSelection() { SelectItem(nullptr); }
  virtual void AddItem(const cItemRecord& record) {}
  virtual void RemoveItem(const std::string& name, int count);
  virtual void UpdateScrollButtons() {}
  // Puts the carried item back; with raiseEvents the location raises the
  // drop events of an object of its own being carried. Ignored for the
  // rest of a frame whose click selected an item.
  virtual void CancelSelection(bool raiseEvents);
  // False: no cursor wish.
  virtual bool GetCursorName(std::string& name) { return false; }
  virtual void ShowItem(const std::string& name) {}
  virtual bool IsBusy() { return false; }
  virtual bool HasItemPicture(const std::string& name);
  // The values of the script's parameters: the result first ("name#count"),
  // then the parts.
  virtual void CombineItems(const std::vector<std::string>& values) {}
  virtual void ScrollStep() {}
  virtual void LoadFromProfile() {}
  // Null puts the carried item back without location events.
  virtual void SelectItem(cInventoryObject* item) {}
  virtual void UpdateItemVisibility(cInventoryObject* item) {}
  virtual bool CanClickItem(cInventoryObject* item) { return true; }

  bool IsInputHandled() const { return m_inputHandled; }
  // True keeps this frame's click from the rest of the inventory's input.
  virtual void SetInputHandled(bool handled) { m_inputHandled = handled; }
  // A name is selected and held at least once.
  bool HasSelectedItem();
  // First held item of exactly that name; null for "".
  cInventoryObject* FindItem(const std::string& name) const;
  // Some held item's flight is still before its centre show's end.
  virtual bool IsAnyItemFlying() const;
  void RefreshAll();
  // Under the scene lock: every slot emptied and back in the pool.
  void Clear(bool deselect);
  // The slot list over the objects; the four events unless skipEvents.
  void BindSlots(const std::vector<cInventoryObject*>& slots, bool skipEvents);
  // The large cursor form "name_b", else the plain picture (plainOnly skips
  // the large one); false when neither resolves.
  bool ResolveItemPicture(const std::string& name, std::string& picture, bool plainOnly) const;
  // The same lookup under its other name; direct asks for the plain picture.
  bool GetItemText(const std::string& name, std::string& picture, bool direct) const {
    return ResolveItemPicture(name, picture, direct);
  }
  // A held item of that name rides on the cursor; else the name alone is
  // selected (an object of the location carried by name).
  void SelectItemByName(const std::string& name, bool withPicture);

  void SetScrollLocked(bool locked) { m_scrollLocked = locked; }
  bool IsScrollLocked() const { return m_scrollLocked; }
  // The selection survives this frame.
  void LockSelection() { m_selectionLocked = true; }
  cInventoryObject* GetSelectedItem() const { return m_selectedItem; }
  const std::vector<cInventoryObject*>& GetHeldItems() const { return m_heldItems; }
  const std::vector<cInventoryObject*>& GetSlotObjects() const { return m_slotObjects; }
  cSlotList& GetSlotList() { return m_slotList; }
  cGameObject* GetOwner() const { return m_owner; }

  // Slot events.
  void OnItemClick(cInventoryObject* item);
  void OnItemSelect(cInventoryObject* item);
  void OnItemDrop(cInventoryObject* item);
  void OnSlotRemoved(cGameObject* slot);

 protected:
  bool IsHeld(cInventoryObject* item) const;
  void EraseHeld(cInventoryObject* item);
  // The panel inventory's selection: the item rides on the cursor (half
  // size outside close-ups when asked and its picture resolves); null puts
  // the carried item back and drops the location's selected object.
  void SelectOnCursor(cInventoryObject* item, bool halfOutsideCloseups);
  // A picture for the cursor from the resolved model name; null for none.
  static cDeviceModel* BuildCursorPicture(const std::string& picture);
  // The location's carried selectable object is put back.
  static void DeselectLocationObject();

  cGameObject* m_owner = nullptr;
  bool m_inputHandled = false;
  bool m_scrollLocked = false;
  bool m_selectionLocked = false;
  bool m_cancelPending = false;
  // An item's name is on the cursor.
  bool m_tooltipShown = false;
  cInventoryObject* m_selectedItem = nullptr;
  std::string m_selectedName;
  cSlotList m_slotList;
  std::vector<cInventoryObject*> m_heldItems;
  std::vector<cInventoryObject*> m_slotObjects;
};
