#pragma once
// "dropinventory": takes units of one item from the player (the last "item"
// wins: a name, optionally "#" and a count).

#include <string>

#include "scenario/cCommand.h"

class cInventoryManagerBase;

// The game panel's active inventory, or null.
cInventoryManagerBase* FindActiveInventory();

class cDropInventoryCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "dropinventory"; }

 private:
  std::string m_itemName;
  int32_t m_count = 1;
};
