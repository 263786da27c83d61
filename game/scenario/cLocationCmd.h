#pragma once
// "location": asks the game screen to switch to another location (a "#"
// target reads the variable it names), with footsteps unless told otherwise;
// "exit_to_root" leaves the open close-up too. The branch ends there.

#include <string>

#include "scenario/cCommand.h"

class cLocationCmd : public cCommand {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Finished; }
  void ParseItem(const cXmlNode& node) override;
  std::string GetName() const override { return "location"; }
  void BuildHints(cHintNode& node) override;

  const std::string& GetTarget() const { return m_target; }
  const std::string& GetTargetParameter() const { return m_targetParameter; }
  const std::string& GetSound() const { return m_sound; }
  bool IsExitToRoot() const { return m_exitToRoot; }

 private:
  // Footsteps outdoors unless an enclosing "command" "cursor" names another
  // cursor than "down" (the outermost one counts).
  std::string ChooseFootsteps() const;

  std::string m_target;
  std::string m_targetParameter;
  std::string m_sound;
  bool m_exitToRoot = false;
};
