#include "devtools/AutoPlayerConnector.h"

namespace {
AutoPlayerConnector* g_autoPlayerConnector = nullptr;
}  // namespace

AutoPlayerConnector* GetAutoPlayerConnector() { return g_autoPlayerConnector; }
void SetAutoPlayerConnector(AutoPlayerConnector* connector) { g_autoPlayerConnector = connector; }
