/*
 * Logs a deprecation warning, then starts exactly as cCommandCmd does.
 */
#include "scenario/cSpecialCmd.h"

#include "foundation/Log.h"

void cSpecialCmd::Start() {
  DK_WARNING("Spec command is deprecated, use Command instead");
  cCommandCmd::Start();
}
