#pragma once
// "animation_rnd": registers weighted idle animations and their interval
// with the location logic each time the script is attached to a location.

#include <string>
#include <vector>

#include "location/cGameLogic.h"
#include "scenario/cCommand.h"

class cAnimationRndCmd : public cCommand {
 public:
  static constexpr float kDefaultInterval = 180.0f;

  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  // The first item's "name" is the interval, every later one an entry with
  // its "arg" as the weight.
  void ParseItem(const cXmlNode& node) override;
  void OnAttach() override;
  std::string GetName() const override { return "animation_rnd"; }
  void BuildHints(cHintNode& node) override;

  float GetInterval() const { return m_interval; }
  const std::vector<RandomAnimationEntry>& GetEntries() const { return m_entries; }

 private:
  bool m_intervalRead = false;
  float m_interval = kDefaultInterval;
  std::vector<RandomAnimationEntry> m_entries;
};
