#pragma once
// What the game panel and the cursor ask of an inventory: the panel's own
// (cInventoryManager) or one a spirits list installs. The operations do
// nothing here; the inventories fill them in.

#include <string>

class cInventoryManagerBase {
 public:
  virtual ~cInventoryManagerBase() = default;
  virtual void Update(float dt) {}
  // True keeps the input from the rest of the panel.
  virtual bool ProcessInput() { return false; }
  // Rebuilds the visible slots from the profile's items.
  virtual void Rebuild() {}
  virtual void UpdateScrollButtons() {}
  // Drops the item held on the cursor; animated: it flies back to its slot.
  virtual void CancelSelection(bool animated) {}
  virtual bool IsAnyItemFlying() const { return false; }
  virtual void LoadFromProfile() {}
  // The item held on the cursor; empty when none.
  virtual std::string GetSelectedName() const { return std::string(); }
  // True keeps this frame's click from the rest of the inventory's input.
  virtual void SetInputHandled(bool handled) {}
};
