/*
 * Turns a left click in the working state into a win, after the base class has handled the input
 * and given the result that is returned.
 */
#include "minigame/cStandInMinigame.h"

#include "foundation/Log.h"
#include "scene/cGameButtonBase.h"

cStandInMinigame::cStandInMinigame(const std::string& name, cGameObject* parent) : cMinigameBase(name, parent) {
  DK_WARNING("Minigame \"%s\" is a stand-in", name.c_str());
}

bool cStandInMinigame::OnInput() {
  const bool filter = cMinigameBase::OnInput();
  if (GetState() == gfsWorking && IsLeftButtonPressed()) Win();
  return filter;
}
