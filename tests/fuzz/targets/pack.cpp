// A pack file as the game mounts it: every entry loaded through its type,
// then the pack goes again.

#include "FuzzTarget.h"

MV_FUZZ_TARGET(pack) { fuzz::MountAndLoadAll(fuzz::WriteScratchFile("fuzz_input.pak", data, size)); }
