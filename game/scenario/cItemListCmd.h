#pragma once
// The base of the script commands whose parameters are a list of "item"
// children with a keyword each ("ispy", "journey"): every item child is kept
// as a record of its name and its other attributes in written order.

#include <string>
#include <vector>

#include "scenario/cCommand.h"

// One attribute of a script item (also the assignments of "set_variables").
struct ItemParam {
  std::string key;
  std::string value;
};

struct ScriptItem {
  std::string name;
  // Every attribute but "name", in written order; val1, val2... by position.
  std::vector<ItemParam> params;

  // The n-th value (from 1), empty when missing.
  const std::string& Value(size_t n) const;
};

class cItemListCmd : public cCommand {
 public:
  void ParseItem(const cXmlNode& node) override;
  const std::vector<ScriptItem>& GetItems() const { return m_items; }

 protected:
  std::vector<ScriptItem> m_items;
};
