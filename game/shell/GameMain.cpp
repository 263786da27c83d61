#include "shell/GameMain.h"

int GameMain(cAppStartParams& params) {
  (void)params;
  return 0;
}
