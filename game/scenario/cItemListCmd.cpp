/*
 * Stores each item child as a keyword plus its remaining attributes, which derived commands read
 * back by position.
 */
#include "scenario/cItemListCmd.h"

#include "foundation/cXmlNode.h"

const std::string& ScriptItem::Value(size_t n) const {
  static const std::string kNoItemValue;
  // Counts from 1, so Value(1) is params[0]; the static empty string keeps the returned reference
  // valid.
  return n >= 1 && n <= params.size() ? params[n - 1].value : kNoItemValue;
}

void cItemListCmd::ParseItem(const cXmlNode& node) {
  ScriptItem& item = m_items.emplace_back();
  for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute; attribute = attribute->GetNext()) {
    if (attribute->GetName() == "name")
      item.name = attribute->GetValue();
    else
      item.params.push_back({attribute->GetName(), attribute->GetValue()});
  }
}
