#include "scenario/IScriptProfile.h"

namespace {
// Commands run on the main thread only; the loader thread parses but never
// reads variables.
IScriptProfile* g_currentScriptProfile = nullptr;
}  // namespace

IScriptProfile* GetScriptProfile() { return g_currentScriptProfile; }

void SetScriptProfile(IScriptProfile* profile) { g_currentScriptProfile = profile; }
