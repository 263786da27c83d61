// Resource description files (".resource", XML) as a mounted folder holds
// them: every resource they declare is loaded once.

#include <filesystem>

#include "FuzzTarget.h"

MV_FUZZ_TARGET(description) {
  const std::string folder = fuzz::ScratchFolder() + "/description";
  std::filesystem::create_directories(folder);
  fuzz::WriteScratchFile("description/fuzz_input.resource", data, size);
  fuzz::MountAndLoadAll(folder);
}
