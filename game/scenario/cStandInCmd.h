#pragma once
// Holds the place of a command type that is not written yet: it parses its
// "result" and its children like any command and never fires, so a script
// that uses it loads and its branch is simply never taken.

#include <string>
#include <utility>

#include "scenario/cCommand.h"

class cStandInCmd : public cCommand {
 public:
  explicit cStandInCmd(std::string name) : m_name(std::move(name)) {}

  void Start() override {}
  CommandStatus Update() override { return CommandStatus::NotTriggered; }
  std::string GetName() const override { return m_name; }
  // A branch that cannot fire must not send the hint search there.
  void BuildHints(cHintNode& node) override {}

 private:
  std::string m_name;
};
