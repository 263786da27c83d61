#include "shell/GameMain.h"

#include "foundation/ProgramEntry.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"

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

}  // namespace

int GameMain(cAppStartParams& params) {
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", kProductId);
  config->Load();
  GetLogger()->Open(true, true, false);

  MountResourceFolders();
  // A pack-building run ends here.
  if (!RunPackTool(params.commandLine, "../data", "")) return 1;

  config->Save();
  return 0;
}
