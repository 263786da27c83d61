/*
 * Parses an item name with an optional count and removes that many units from the active inventory
 * when the command starts.
 */
#include "scenario/cDropInventoryCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"

cInventoryManagerBase* FindActiveInventory() {
  cGamePanel* panel = FindGamePanel();
  return panel ? panel->GetActiveInventory() : nullptr;
}

void cDropInventoryCmd::ParseItem(const cXmlNode& node) {
  const std::string text = XmlGetAttribute(&node, "name", "");
  const size_t hash = text.find('#');
  m_itemName = text.substr(0, hash);
  // "key#3" gives "key" and 3; without a "#" substr above takes the whole text and the count is 1.
  m_count = hash == std::string::npos ? 1 : ParseInt(text.substr(hash + 1));
}

void cDropInventoryCmd::Start() {
  cInventoryManagerBase* inventory = FindActiveInventory();
  // An item not held is left alone: no negative entry in the profile.
  if (inventory && m_count > 0 && inventory->HasItem(m_itemName, 1)) inventory->RemoveItem(m_itemName, m_count);
}
