#include "scenario/IScriptProfile.h"

#include <atomic>

#include "shell/cGameProfile.h"

namespace {
// Commands run on the main thread only; the loader thread parses but never
// reads variables.
IScriptProfile* g_currentScriptProfile = nullptr;
// A profile may be filled on the screen loader thread while nothing runs
// scripts.
std::atomic<uint64_t> g_lastScriptRecordsRevision{kNoRecordsRevision};
}  // namespace

// An installed profile (a test's double) comes first.
IScriptProfile* GetScriptProfile() {
  return g_currentScriptProfile ? g_currentScriptProfile : GetCurrentGameProfile();
}

void SetScriptProfile(IScriptProfile* profile) { g_currentScriptProfile = profile; }

uint64_t NewScriptRecordsRevision() { return g_lastScriptRecordsRevision.fetch_add(1, std::memory_order_relaxed) + 1; }
