/*
 * Redirects XDG_DATA_HOME to the given folder, builds the profile services, creates and saves the
 * player through them, then destroys the services and puts the variable back. The environment and
 * the singletons are process-wide, so services the caller already held are destroyed too.
 */
#include "support/AutoPlayerProfile.h"

#include <cstdlib>
#include <optional>

#include "foundation/SingletoneBase.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfileManager.h"
#include "shell/GameSaveFormat.h"
#include "shell/cBuildInfo.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"

namespace testsupport {

namespace {

bool AutoPlayerCheatMode() { return false; }

}  // namespace

bool WriteAutoPlayer(const std::string& dataHome) {
  std::optional<std::string> oldHome;
  // Copied because setenv may invalidate getenv's pointer; the optional keeps an unset variable
  // apart from an empty one.
  if (const char* old = std::getenv("XDG_DATA_HOME")) oldHome = old;
  ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
  ForgetProfileFolders();
  // The game's own player folder, as its start-up finds it (the demo is
  // the collector's edition).
  GetEditionFlags()->Set(1);
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", GetProductId());
  bool written = config->Load();
  cProfileManager::SetCheatModeQuery(&AutoPlayerCheatMode);
  cProfileManager* profiles = GetProfileManager();
  cHighScores* highScores = GetHighScores();
  SingletoneBase::PlaceBefore(highScores, profiles);
  profiles->Init(&CreateGameProfile, highScores, gamesave::kGameId, gamesave::kDataVersion);
  // A failed config load short-circuits here, leaving player null, so nothing is saved and the
  // result is false.
  written = written && profiles->CreateProfile(u"Auto") && profiles->SelectProfile(u"Auto");
  cGameProfile* player = written ? GetCurrentGameProfile() : nullptr;
  if (player) player->SetTutorialsEnabled(false);
  // Both saves must finish before DestroyAll.
  written = player && player->Save() && profiles->SaveIndex();
  SingletoneBase::DestroyAll();
  ForgetProfileFolders();
  if (oldHome)
    ::setenv("XDG_DATA_HOME", oldHome->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  return written;
}

}  // namespace testsupport
