#pragma once
// "isininventory": hands "true" to its children when every listed item is
// held (a name, optionally "#" and the least count, or a "#" variable
// holding such a text), else "false".

#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cIsInInventoryCmd : public cCommand {
 public:
  void Start() override { m_value = HoldsAll() ? "true" : "false"; }
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "isininventory"; }
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

 private:
  bool HoldsAll();

  std::vector<std::string> m_itemTexts;
};
