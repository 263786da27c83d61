#pragma once
// "state": makes another state of the script the current one and ends its
// branch. Nothing of the thread is touched after the switch: a missing state
// stops every thread, the stepping one included.

#include <string>

#include "scenario/cCommand.h"

class cStateCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Finished; }
  bool Parse(const cXmlNode& node) override;
  std::string GetName() const override { return "state"; }
  // One state-switch node; the children never run, so they add nothing.
  void BuildHints(cHintNode& node) override;

 private:
  std::string m_stateName;
};
