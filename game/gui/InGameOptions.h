#pragma once
// The in-game menu window "in_game_options". Until the menu lands it is a
// hidden form that never opens by itself.

#include <string>

#include "scene/cGameForm.h"

class InGameOptions : public cGameForm {
 public:
  InGameOptions(const std::string& name, cGameObject* parent) : cGameForm(name, parent) { SetVisible(false); }
  const char* GetTypeName() const override { return "in_game_options"; }
};
