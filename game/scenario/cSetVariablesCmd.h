#pragma once
// "set_variables": each item assigns its "arg" (a "#" value copies another
// variable) to the variable its "name" names. A changed location music is
// taken up at once; opening the map announces a diary page.

#include <string>
#include <vector>

#include "scenario/cCommand.h"
#include "scenario/cItemListCmd.h"  // ItemParam

class cSetVariablesCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "set_variables"; }
  // An action for the player, unless made while a location starts or
  // marked "nohint".
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  const std::vector<ItemParam>& GetAssignments() const { return m_assignments; }

 private:
  bool IsInStartState() const;

  bool m_noHint = false;
  std::vector<ItemParam> m_assignments;
};
