#pragma once
// "switch_variable": hands a variable's value to the children, so the child
// whose "result" names that value runs.

#include <string>

#include "scenario/cCachedNameRef.h"
#include "scenario/cCommand.h"

class cSwitchVariableCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "switch_variable"; }
  // Only the child of the current value.
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

 private:
  std::string m_variable;
  // m_variable without its "#", resolved once.
  cCachedNameRef m_name;
};
