#pragma once
// "changedialog": from now on the dialog named by the first item plays the
// dialog named by the last one (a single item maps the name to itself).

#include <string>
#include <vector>

#include "scenario/cCommand.h"

class cChangeDialogCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "changedialog"; }

 private:
  std::vector<std::string> m_names;
};
