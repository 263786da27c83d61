#include "scenario/IScriptProfile.h"

#include "shell/cGameProfile.h"

namespace {
// Commands run on the main thread only; the loader thread parses but never
// reads variables.
IScriptProfile* g_currentScriptProfile = nullptr;
}  // namespace

// An installed profile (a test's double) comes first.
IScriptProfile* GetScriptProfile() {
  return g_currentScriptProfile ? g_currentScriptProfile : GetCurrentGameProfile();
}

void SetScriptProfile(IScriptProfile* profile) { g_currentScriptProfile = profile; }
