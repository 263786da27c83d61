#pragma once
// "event": fires when the named event is pending in its location's record,
// consuming it; never waits. Events stay pending until an "event" walks by.

#include <string>

#include "scenario/cCommand.h"

class cEventCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override;
  bool Parse(const cXmlNode& node) override;
  std::string GetName() const override { return "event"; }
  // A location event is the player's doing, not a hint's.
  void BuildHints(cHintNode& node) override {}
  void Describe(std::string& text) override;

  const std::string& GetEventName() const { return m_eventName; }

 private:
  std::string m_eventName;
};
