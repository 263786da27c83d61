/*
 * Writes folders out as packs through the resource manager, as the command line asks. RunPackTool
 * reads the switches and passes control to PackSelected when a mask is given, else to PackFolders.
 * Both set the global byte-order switch before writing and use PackOne for folders that are
 * mounted just for the save. The data and SaveSlots folders are instead taken as already mounted.
 */
#include "resources/PackTool.h"

#include <cstdlib>
#include <vector>

#include "foundation/CommandLine.h"
#include "foundation/FileSystem.h"
#include "foundation/StreamStrings.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cFileStream.h"
#include "resources/cArchiver.h"
#include "resources/cResourceManager.h"

namespace {

// Output files: open always, read and write, read sharing; the pack writer
// truncates them.
void SaveMounted(const std::string& name, const std::string& target, int mode) {
  // Nothing mounted, nothing written: an empty file would not mount as a pack.
  if (!GetResourceManager()->GetFile(name)) return;
  cFileStream file(target, 2, 6, 2);
  if (file.IsOpen()) GetResourceManager()->SavePack(name, file, mode);
}

bool FolderExists(const std::string& name) {
  return !cDirectoryListing(name).GetFolderNames().empty();
}

std::vector<std::string> Folders(const std::string& mask) {
  return cDirectoryListing(mask).GetFolderNames();
}

// SaveMounted skips a name the manager does not know, so the folder is mounted first; it is
// removed again before the next one is packed.
void PackOne(const std::string& folder, const std::string& target, int mode) {
  cResourceManager* manager = GetResourceManager();
  manager->AddFile(folder);
  SaveMounted(folder, target, mode);
  manager->RemoveFile(folder);
}

int ModeFor(bool compress) { return compress ? cArchiver::kDefaultMethod : cArchiver::kStored; }

// A number above 0 after "-multipack", else 0.
int64_t VolumeLimit(const std::vector<std::string>& args) {
  // Stopping one short of the end keeps args[i + 1] valid, so a trailing "-multipack" counts as
  // absent. The first one with a value decides; text without leading digits parses as 0.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "-multipack") continue;
    int64_t limit = std::strtoll(args[i + 1].c_str(), nullptr, 10);
    return limit > 0 ? limit : 0;
  }
  return 0;
}

}  // namespace

bool RunPackTool(const char* commandLine, const std::string& defaultOutput,
                 const std::string& prefix) {
  const std::string line = commandLine ? commandLine : "";
  std::vector<std::string> args;
  SplitCommandLine(args, commandLine);
  const int64_t limit = VolumeLimit(args);
  // "-multipack" does not contain "-pack", so the limit needs its own test. "-multipack 0" alone
  // therefore lets the game go on.
  if (line.find("-pack") == std::string::npos && limit == 0) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == "-loc") GetResourceManager()->AddFile("localization." + args[i + 1]);
    return true;
  }
  const bool compress = line.find("-no_compress") == std::string::npos;
  const bool byteOrder = line.find("-reorder") != std::string::npos;
  std::string mask, output = defaultOutput;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "-f") {
      // The extra step skips the value, so it is never taken for a switch itself. A later "-f" or
      // "-o" replaces an earlier one.
      mask = args[++i];
    } else if (args[i] == "-o") {
      output = args[++i];
    }
  }
  // A mask takes precedence over splitting: the volume limit is not passed on to PackSelected.
  if (!mask.empty())
    PackSelected(compress, byteOrder, output, prefix, mask);
  else
    PackFolders(compress, byteOrder, output, prefix, limit);
  return false;
}

void PackFolders(bool compress, bool byteOrder, const std::string& output,
                 const std::string& prefix, int64_t limit) {
  BigEndianSwitch = byteOrder;
  CreateDirectories(output);
  cResourceManager* manager = GetResourceManager();
  const int mode = ModeFor(compress);
  const std::string data = FolderExists(prefix + "data") ? prefix + "data" : "data";
  const std::string base = output + "/" + prefix + "data";
  if (limit <= 0) {
    SaveMounted(data, base, mode);
  } else {
    const cDirectoryListing old(base + "*");
    // Files of an earlier run would otherwise stay beside the new volumes. With an empty prefix
    // the mask "data*" covers dataAudio packs too, so this must come before the loop at the end
    // writes them.
    for (const cPath& file : old.GetFiles()) RemoveFile(output + "/" + file.GetFileName());
    manager->SavePackSplit(data, base, limit, mode);
  }
  if (FolderExists("SaveSlots")) SaveMounted("SaveSlots", output + "/" + prefix + "SaveSlots", mode);
  manager->RemoveFile("localization");
  for (const std::string& folder : Folders("*localization*")) {
    // The part from the first dot is kept: "localization.de" gives the suffix ".de", and a folder
    // without a dot gives none.
    const size_t dot = folder.find('.');
    const std::string suffix = dot == std::string::npos ? std::string() : folder.substr(dot);
    PackOne(folder, output + "/" + prefix + "localization" + suffix, mode);
  }
  // These packs keep the folder's own name, without the prefix, and ignore the compress setting.
  for (const char* mask : {"dataAudio*", "dataWallpapers*"})
    for (const std::string& folder : Folders(mask))
      PackOne(folder, output + "/" + folder, cArchiver::kStored);
}

void PackSelected(bool compress, bool byteOrder, const std::string& output,
                  const std::string& prefix, const std::string& mask) {
  BigEndianSwitch = byteOrder;
  CreateDirectories(output);
  GetResourceManager()->RemoveFile("localization");
  for (const std::string& folder : Folders(mask))
    PackOne(folder, output + "/" + prefix + folder, ModeFor(compress));
}
