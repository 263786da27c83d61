#pragma once
// The root command of one script state: done at once and never blocked, so
// every new thread reaches the state's rules. Not in the command factory.

#include <string>
#include <utility>

#include "scenario/cCommand.h"

class cStateDeclarationCmd : public cCommand {
 public:
  explicit cStateDeclarationCmd(std::string name) : m_name(std::move(name)) {}

  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  void SetBlocked(bool blocked) override {}
  std::string GetName() const override { return "state_declaration"; }
  void BuildHints(cHintNode& node) override { BuildChildHints(node); }

  const std::string& GetStateName() const { return m_name; }

 private:
  std::string m_name;
};
