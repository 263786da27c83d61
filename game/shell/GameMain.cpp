#include "shell/GameMain.h"

#include "foundation/CrashHandler.h"
#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"
#include "frontend/ReportingAPI.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "shell/Game.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// The edition's product id, until the build information service exists.
const char* const kProductId = "Morvantide2CE";

void MountResourceFolders() {
  cResourceManager* resources = GetResourceManager();
  resources->AddFile("data");
  resources->AddFile("data1");
  AddEditorPictures();
  // Until the start-up from game_config chooses the localisation.
  if (GetSelectedLocalization().empty()) SetSelectedLocalization("localization");
  resources->AddFile(GetSelectedLocalization());
  resources->AddFile("SaveSlots");
  resources->AddFile("splash");
  resources->AddFile(GetWallpapersPack());
}

// The demo's title music, until the main menu form plays its own.
void StartDemoMusic() {
  cSoundRef music;
  music.SetByName("demo_music");
  cSoundPlayer* player = GetSoundPlayer();
  player->PlayMusic(music, player->m_musicFadeTime, 1.0f, true);
}

}  // namespace

int GameMain(cAppStartParams& params) {
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", kProductId);
  config->Load();
  // The crash handler cannot read the configuration inside a fault.
  BindCrashHandlerSettings();
  GetLogger()->Open(true, true, false);

  cWin32Application* app = GetWin32Application();
  // False also when another copy runs: that copy was asked to come forward.
  if (!app->CreateMainWindow(params, kProductId, "Loading...")) return 1;
  GetInputManager()->Init(false);
  // Before mounting, so that sound files register as sounds.
  GetSoundManager();
  // Before mounting, so that scene files register as scenes.
  GetResourceManager();
  GetSceneManager();

  MountResourceFolders();
  // A pack-building run ends here.
  if (!RunPackTool(params.commandLine, "../data", "")) return 1;
  // Reads its event definitions from the mounted data, and must register its
  // play-time block before any profile payload is read.
  GetReportingAPI();

  StartDemoMusic();
  Game game;
  app->Run(&game);
  game.Save();

  config->Save();
  DK_LOG("Saved on Exit");
  return 0;
}
