/*
 * Frames the game's run: it settles the working folder and the requested language, calls the
 * game's main function and destroys the singletons afterwards. The language request, chosen
 * localisation and start folder live in function-local statics, built on first use and reached
 * through small accessors. GetLanguage looks in the working folder, so its answer for an unforced
 * request depends on ChooseWorkingFolder having run.
 */
#include "foundation/ProgramEntry.h"

#include <vector>

#include "foundation/CommandLine.h"
#include "foundation/FileSystem.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cDirectoryListing.h"
#include "platform/PlatformFileSystem.h"

namespace {

// An empty language means no request. Only SetLanguage sets forced, which skips the check for a
// matching localisation folder.
struct LanguageRequest {
  std::string language;
  bool forced = false;
};

LanguageRequest& Requested() {
  static LanguageRequest request;
  return request;
}

std::string& SelectedLocalization() {
  static std::string name;
  return name;
}

MountFolderHook g_mountEditorPictures = nullptr;

bool WorkingFolderHas(const std::string& mask) { return !cDirectoryListing(mask).IsEmpty(); }


std::string& StartFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& GetStartFolder() { return StartFolder(); }

void ChooseWorkingFolder(const std::string& moduleFolder) {
  // No message and no log line: without game data start-up fails later, where
  // the folders looked in are named.
  StartFolder() = GetCurrentFolder();
  if (!WorkingFolderHas("*data*") && !WorkingFolderHas("resources.dat")) ChangeDirectory(moduleFolder);
  // Tested in whichever folder is current by now. A start folder with data but no localisation is
  // therefore left as well.
  if (!WorkingFolderHas("*localization*")) ChangeDirectory(moduleFolder);
}

void ReadRequestedLanguage(const char* commandLine) {
  if (!commandLine) return;
  std::vector<std::string> args;
  SplitCommandLine(args, commandLine);
  int index = FindString(args, "-loc");
  // A trailing "-loc" without a value leaves the earlier request as it was; "-loc de" requests
  // "de".
  if (index >= 0 && index + 1 < static_cast<int>(args.size())) Requested().language = args[index + 1];
}

int ProgramEntry(const char* commandLine, int showCommand, const std::string& moduleFolder,
                 GameMainFn gameMain) {
  cAppStartParams params;
  params.showCommand = showCommand;
  params.commandLine = commandLine;
  // Only the flag is cleared: a language set before the entry stays as an ordinary request unless
  // "-loc" replaces it.
  Requested().forced = false;
  ChooseWorkingFolder(moduleFolder);
  ReadRequestedLanguage(commandLine);
  // Without a game function the result is 1. params lives in this frame, so pointers to it must
  // not outlive the call.
  int result = gameMain ? gameMain(params) : 1;
  // Runs only after gameMain has returned, while function-local statics such as the language
  // request still exist.
  SingletoneBase::DestroyAll();
  return result;
}

std::string GetLanguage() {
  const LanguageRequest& request = Requested();
  // Tested before forced, so SetLanguage("") also gives "en".
  if (request.language.empty()) return "en";
  if (request.forced) return request.language;
  // The exact name: a language holding '*' or '?' must not act as a mask.
  return platform::PathExists("localization." + request.language) ? request.language : "en";
}

void SetLanguage(const std::string& language) {
  Requested().language = language;
  Requested().forced = true;
}

void ResetLanguage() { Requested() = LanguageRequest(); }

void SetAddEditorPicturesHook(MountFolderHook hook) { g_mountEditorPictures = hook; }

void AddEditorPictures() {
  if (!platform::CanOpenReadWrite("use_editor")) return;
  // Without an installed hook nothing is mounted, and the mount's result is ignored.
  if (g_mountEditorPictures) g_mountEditorPictures("../resources/editor/pictures");
}

void SetSelectedLocalization(const std::string& name) { SelectedLocalization() = name; }

const std::string& GetSelectedLocalization() { return SelectedLocalization(); }

std::string GetWallpapersPack() {
  // The localisation may have been chosen inside another folder: only its own
  // name ("localization.de") counts.
  const std::string& path = SelectedLocalization();
  // Cuts "packs/localization.de" down to "localization.de".
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // "localization" is 12 characters long, so "localization.de" keeps ".de" and gives
  // "wallpapers.de"; the bare name gives "wallpapers". The size test also keeps substr from
  // throwing on shorter names, including an empty one.
  return "wallpapers" + (name.size() > 12 ? name.substr(12) : std::string());
}
