#pragma once
// The panel's hint button: its object is the panel's descendant "hint".
// Recharge and the hint search come later; for now it only takes its
// object's interactive and enabled state.

#include <string>

#include "foundation/cVector3.h"
#include "shell/GameScreenBases.h"

class cGameObject;
class cInventoryObject;

class cHintButton : public cHintButtonBase {
 public:
  explicit cHintButton(cGameObject* panel);
  virtual ~cHintButton() = default;
  virtual void Update(float dt) {}
  virtual bool ProcessInput() { return false; }
  // Null when the panel has no "hint" object.
  cGameObject* GetButtonObject() const { return m_button; }
  void SetInteractive(bool interactive);
  void SetEnabled(bool enabled) override;
  // As a click on the button (a developer key); nothing until the hint search lands.
  virtual void SimulateClick() {}
  // Drops a shown hint and its pointers; nothing until the hint search lands.
  void Reset() override {}
  // The item arrow goes when it points at that item.
  virtual void HideHintArrow(cInventoryObject* item) {}
  // Points the hint pointer at a world position (type 2: an i-spy item);
  // the pointer comes with the hint search.
  virtual void ShowHintAt(const cVector3& position, int type, const std::string& item) {}

 private:
  cGameObject* m_button = nullptr;
};
