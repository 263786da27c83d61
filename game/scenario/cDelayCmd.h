#pragma once
// "delay": waits for location time, for a new press of the primary mouse
// button ("click"), or (time 0) for the veto of its ancestors to lift. A
// negative time waits for ever. A "#" time is re-read on every update.

#include <string>

#include "scenario/cCommand.h"

class cDelayCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "delay"; }
  bool IsHintNeutral() const override { return true; }
  // The start time (8-byte little-endian double) ahead of the flag record.
  void Save(cStream& stream) const override;
  bool Load(cStream& stream) override;
  void BuildHints(cHintNode& node) override { BuildChildHints(node); }

  const std::string& GetTimeText() const { return m_timeText; }
  double GetStartTime() const { return m_startTime; }

 private:
  double GetLocationTime() const;

  std::string m_timeText;
  double m_startTime = 0;
};
