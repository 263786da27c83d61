#pragma once

#include "foundation/ProgramEntry.h"

// Brings the whole game up, runs it and saves it. Returns 0 after a normal
// run and 1 when start-up stopped early.
int GameMain(cAppStartParams& params);
