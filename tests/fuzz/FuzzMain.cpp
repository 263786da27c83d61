// libFuzzer's entry points for the one target this executable is built for
// (MV_FUZZ_TARGET_NAME): the game starts once, then each input runs through
// the target and its log lines are dropped.

#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace {

const fuzz::sTarget& ThisTarget() {
  static const fuzz::sTarget* target = fuzz::FindTarget(MV_FUZZ_TARGET_NAME);
  if (!target) {
    std::fprintf(stderr, "fuzz: no target \"%s\" linked\n", MV_FUZZ_TARGET_NAME);
    std::abort();
  }
  return *target;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ThisTarget();
  fuzz::StartGame();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ThisTarget().run(data, size);
  fuzz::ClearInputLog();
  return 0;
}
