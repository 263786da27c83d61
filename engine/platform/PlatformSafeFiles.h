#pragma once
// Durability of the files the program saves.

#include <string>

namespace platform {

// Flushes the file's data to the disk (fsync); false when that fails.
bool SyncFile(const std::string& path);
// Flushes a folder's entries (after a rename inside it); failures are
// harmless and ignored by callers.
bool SyncFolder(const std::string& path);

}  // namespace platform
