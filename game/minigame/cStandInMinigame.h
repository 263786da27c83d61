#pragma once
// A minigame whose class has not been written yet: its scene (when the data
// has one) with nothing to solve; a click while it works wins it, so the
// script goes on with "win". Its type name is its id.

#include <string>

#include "minigame/cMinigameBase.h"

class cStandInMinigame : public cMinigameBase {
 public:
  cStandInMinigame(const std::string& name, cGameObject* parent);

  const char* GetTypeName() const override { return GetName().c_str(); }
  bool OnInput() override;
};
