#pragma once
// The panel's own inventory of collected items (slots, selection onto the
// cursor, fly-in). For now it holds no items: the base's operations.

#include "gamepanel/cInventoryManagerBase.h"

class cGameObject;

class cInventoryManager : public cInventoryManagerBase {
 public:
  explicit cInventoryManager(cGameObject* panel) : m_panel(panel) {}
  cGameObject* GetPanel() const { return m_panel; }

 private:
  cGameObject* m_panel = nullptr;
};
