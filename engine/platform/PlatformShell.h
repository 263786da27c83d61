#pragma once
// Starting outside programs without a shell.

#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (searched on PATH) with exactly these arguments; no shell is
// involved. The child is reaped in the background. Returns false when it
// could not be started.
bool SpawnDetached(const std::vector<std::string>& argv);
// Starts argv the same way and waits for it: its exit status, or -1 when it
// could not be started or did not exit normally.
int SpawnAndWait(const std::vector<std::string>& argv);
// The full path of an executable found on PATH; empty when there is none.
std::string FindOnPath(const std::string& name);

}  // namespace platform
