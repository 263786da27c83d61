#pragma once
// "enable" (and, through cDisableCmd, "disable"): records the objects'
// click state in their locations' records, which apply it when the location
// is live or next built.

#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cEnableCmd : public cCommand {
 public:
  cEnableCmd() : cEnableCmd(true) {}

  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "enable"; }

 protected:
  explicit cEnableCmd(bool enable) : m_enable(enable) {}

 private:
  std::vector<std::string> m_objects;
  bool m_enable;
};

class cDisableCmd : public cEnableCmd {
 public:
  cDisableCmd() : cEnableCmd(false) {}
  std::string GetName() const override { return "disable"; }
};
