#pragma once
// The script command "hint": steers the hint tree of the commands it wraps.
// Its items name the node it adds ("action", "disable_active",
// "disable_hint"), hide the wrapped commands from the search ("disable"),
// keep the search out of them ("stop_hint_search"), or mark them as written
// for the search only ("only_for_hint_search": they never run in play).

#include <cstdint>
#include <string>

#include "scenario/cCommand.h"

class cHintCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override;
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "hint"; }
  bool IsHintNeutral() const override { return true; }
  void BuildHints(cHintNode& node) override;

  int32_t GetHintType() const { return m_hintType; }
  bool IsDisable() const { return m_disable; }
  bool IsOnlyForHintSearch() const override { return m_onlyForHintSearch; }
  bool IsStopHintSearch() const { return m_stopHintSearch; }

 private:
  int32_t m_hintType = -1;
  bool m_disable = false;
  bool m_onlyForHintSearch = false;
  bool m_stopHintSearch = false;
};
