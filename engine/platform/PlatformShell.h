#pragma once
// Starting outside programs without a shell.

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (searched on PATH) with exactly these arguments; no shell is
// involved. The child is reaped in the background. Returns false when it
// could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);

}  // namespace platform
