#pragma once
// The script command "journey": story records of the player's profile. Diary
// entries ("diary", announced on the panel), goal names ("add_goal",
// "remove_goal"), travel on the locations map ("map_allow", "map_deny": a
// location or "all" visited ones) and the aims list ("add_aim",
// "complete_aim").

#include "scenario/cItemListCmd.h"

class cJourneyCmd : public cItemListCmd {
 public:
  void Start() override;
  CommandStatus Update() override { return CommandStatus::Done; }
  std::string GetName() const override { return "journey"; }

 private:
  static void SetMapAccess(const std::string& location, bool allowed);
};
