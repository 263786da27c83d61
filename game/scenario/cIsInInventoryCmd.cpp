/*
 * Checks the listed items against the active inventory when the command starts and again for each
 * hint search, so hints follow the branch that holds right now.
 */
#include "scenario/cIsInInventoryCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "scenario/cDropInventoryCmd.h"

void cIsInInventoryCmd::ParseItem(const cXmlNode& node) { m_itemTexts.push_back(XmlGetAttribute(&node, "name", "")); }

bool cIsInInventoryCmd::HoldsAll() {
  cInventoryManagerBase* inventory = FindActiveInventory();
  for (const std::string& text : m_itemTexts) {
    std::string resolved;
    ResolveValue(text, resolved);
    // The last "#" splits off the count: "key#3" asks HasItem for "key" and 3, while a plain "key"
    // passes 0.
    const size_t hash = resolved.rfind('#');
    const int count = hash == std::string::npos ? 0 : ParseInt(resolved.substr(hash + 1));
    if (!inventory || !inventory->HasItem(resolved.substr(0, hash), count)) return false;
  }
  return true;
}

void cIsInInventoryCmd::BuildHints(cHintNode& node) { BuildAcceptingChildHints(HoldsAll() ? "true" : "false", node); }

void cIsInInventoryCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  for (const std::string& item : m_itemTexts) text += item + ",";
  text += ")";
}
