#include "devtools/CheatMode.h"

namespace {

bool g_cheatModeStandIn = false;

}  // namespace

bool IsCheatMode() { return g_cheatModeStandIn; }

void SetCheatMode(bool on) { g_cheatModeStandIn = on; }
