#pragma once
// "call": runs another state of the script as a subroutine on the stepping
// thread. A state that finishes at once lets the call's children go on in
// the same step; one that waits leaves the call pending in the caller's
// frame until the called state ends.

#include <string>

#include "scenario/cCommand.h"

class cCallCmd : public cCommand {
 public:
  void Start() override { m_value.clear(); }
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  CommandStatus Run(cCommand*& waiting) override;
  std::string GetName() const override { return "call"; }
  // The called state's hints, where it is called.
  void BuildHints(cHintNode& node) override;

  const std::string& GetStateName() const { return m_stateName; }

 private:
  std::string m_stateName;
  // States that call each other must not build hints for ever.
  bool m_buildingHints = false;
};
