#pragma once
// "isvisible" (and, through cIsEnabledCmd, "isenabled"): "true" for the
// children when the last recorded state of every object is true, "false" at
// the first that is not. Objects of locations without a record do not count.

#include <string>
#include <vector>

#include "scenario/cCachedNameRef.h"
#include "scenario/cCommand.h"
#include "foundation/StringUtils.h"

class cIsVisibleCmd : public cCommand {
 public:
  cIsVisibleCmd() : cIsVisibleCmd(false) {}

  void Start() override { m_value = BoolToString(Evaluate()); }
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "isvisible"; }
  // Only the children of the current answer.
  void BuildHints(cHintNode& node) override;
  void Describe(std::string& text) override;

  bool Evaluate();

 protected:
  explicit cIsVisibleCmd(bool clickState) : m_clickState(clickState) {}

 private:
  // Names resolved once; no object is looked up, only the records.
  std::vector<cCachedNameRef> m_objects;
  bool m_clickState;
};

class cIsEnabledCmd : public cIsVisibleCmd {
 public:
  cIsEnabledCmd() : cIsVisibleCmd(true) {}
  std::string GetName() const override { return "isenabled"; }
};
