#include "scenario/IGameScreen.h"

namespace {
// Read and set on the main thread only.
IGameScreen* g_currentGameScreen = nullptr;
}  // namespace

IGameScreen* GetGameScreen() { return g_currentGameScreen; }

cLocationForm* GetGameScreenLocation() {
  return g_currentGameScreen ? g_currentGameScreen->GetCurrentLocation() : nullptr;
}

void SetGameScreen(IGameScreen* screen) { g_currentGameScreen = screen; }
