#pragma once
// Durability of the files the program saves.

#include <string>

namespace platform {

// Flushes a folder's entries (after a rename inside it); failures are
// harmless and ignored by callers.
bool SyncFolder(const std::string& path);

}  // namespace platform
