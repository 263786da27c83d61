#pragma once
// The first and last code that runs: working-folder choice, the language asked
// for on the command line, the game's entry, and the teardown of every service.

#include <string>

// Filled by the entry and handed to GameMain, which passes it on to the main
// window.
struct cAppStartParams {
  void* instance = nullptr;        // no module handle on this platform
  int showCommand = 1;             // show state of the first showing
  void* parentWindow = nullptr;    // none: a top-level window
  const char* commandLine = nullptr;  // without the program name; may be null
  bool singleInstance = true;      // a second copy refuses to run
};

using GameMainFn = int (*)(cAppStartParams& params);

// The entry: fills the parameters, makes sure the working folder holds the
// game data (else switches to `moduleFolder`), reads "-loc", runs `gameMain`,
// destroys every singleton and returns gameMain's result.
int ProgramEntry(const char* commandLine, int showCommand, const std::string& moduleFolder,
                 GameMainFn gameMain);

// The working-folder tests of the entry: "*data*" or "resources.dat", then
// "*localization*"; either failing switches to `moduleFolder`.
void ChooseWorkingFolder(const std::string& moduleFolder);
// The working folder the program was started in, before ChooseWorkingFolder.
const std::string& GetStartFolder();
// The language after the first exact "-loc" becomes the requested language
// (not forced).
void ReadRequestedLanguage(const char* commandLine);

// "en" without a request; the request when forced (SetLanguage) or when the
// working folder holds "localization." + request; else "en".
std::string GetLanguage();
// A forced request: GetLanguage returns it whatever the folder holds.
void SetLanguage(const std::string& language);
// Back to no request, not forced.
void ResetLanguage();

// Mounts "../resources/editor/pictures" when the working folder holds a file
// "use_editor". The mount goes through the hook the resource manager installs.
using MountFolderHook = bool (*)(const std::string& path);
void SetAddEditorPicturesHook(MountFolderHook hook);
void AddEditorPictures();

// The localisation name chosen at start-up ("localization" or
// "localization.<code>"); start-up records it here.
void SetSelectedLocalization(const std::string& name);
const std::string& GetSelectedLocalization();
// The selected localisation with "localization" replaced by "wallpapers".
std::string GetWallpapersPack();
