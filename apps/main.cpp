#include "shell/GameMain.h"

struct cAppStartParams {};

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  cAppStartParams params;
  return GameMain(params);
}
