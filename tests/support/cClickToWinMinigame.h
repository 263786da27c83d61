#pragma once
// A minigame with no rules of its own, for tests of the frame around a
// minigame: its scene with nothing to solve, and a click while it works wins
// it, so the script goes on with "win". Its type name is its name.

#include <string>

#include "minigame/cMinigameBase.h"
#include "scene/cGameButtonBase.h"

namespace testsupport {

class cClickToWinMinigame : public cMinigameBase {
 public:
  using cMinigameBase::cMinigameBase;

  const char* GetTypeName() const override { return GetName().c_str(); }
  bool OnInput() override {
    const bool filter = cMinigameBase::OnInput();
    if (GetState() == gfsWorking && IsLeftButtonPressed()) Win();
    return filter;
  }
};

}  // namespace testsupport
