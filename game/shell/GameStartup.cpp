#include "shell/GameStartup.h"

#include <utility>

#include "foundation/ProgramEntry.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/MessageBoxes.h"
#include "frontend/BrenvoMoreGames.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cFrontendControlHooks.h"
#include "frontend/cGameOptions.h"
#include "frontend/cRatePrompt.h"
#include "gamepanel/cModelCache.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cResourceShader.h"
#include "graphics/cSamplerState.h"
#include "graphics/cTextRenderer.h"
#include "particles/ParticleLibrary.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceRef.h"
#include "scene/cCursorSystem.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// The engine cursor: window cursor pictures by id, the "cursors" scene and
// the screen camera it is drawn with.
void SetUpGameCursor() {
  cCursorSystem* cursor = GetCursorSystem();
  const std::pair<const char*, int> pictures[] = {
      {"cursor", 102}, {"hot_animation", 102}, {"light", 101}, {"down", 103}, {"hand", 104},
      {"finger", 104}, {"lens", 105},          {"ul", 106},    {"up", 107},   {"ur", 108}};
  for (const auto& [name, id] : pictures) cursor->AddHardwareCursor(name, id);
  cursor->LoadCursorScene(true);
  cursor->SetCursor("cursor");
  cursor->InitScreenCamera();
  cursor->SetVisible(true);
}

// The item pictures of both chapters stay loaded for the whole run.
void PreloadItemModels() {
  cModelCache* cache = GetModelCache();
  cache->Preload("inventory");
  cache->Preload("inventory_ce");
}

}  // namespace

bool CreateGameGraphics() {
  // Before the graphics device exists: it registers the particle resource
  // types through the hooks this installs.
  InstallParticleLibrary();
  cDirectXGraphics* graphics = GetGraphics();
  graphics->SetGameRect(0, 0, 1024, 768);
  cSamplerState::SetDefaultFilter(1);
  cVideoSettings settings = graphics->GetSettings();
  settings.widescreen = false;
  settings.syncinterval = GetApplicationConfig()->GetString("low_quality") == "true" ? 0 : 1;
  if (!graphics->CreateDevice(settings)) return false;
  graphics->SetLighting(false);
  graphics->SetAmbientColor(0.1f, 0.1f, 0.1f, 0.1f);
  graphics->SetDepthWriteOffByDefault(true);
  graphics->SetPixelOffset(true);
  return true;
}

void MountGameFolders(const std::string& root) {
  cResourceManager* resources = GetResourceManager();
  resources->AddFile(root + "data");
  resources->AddFile(root + "data1");
  AddEditorPictures();
  resources->AddFile(SelectLocalization(root));
  resources->AddFile(root + "SaveSlots");
  resources->AddFile(root + "splash");
  resources->AddFile(root + GetWallpapersPack());
}

void StartGameEngine() {
  // Reads its event definitions from the mounted data, and must register its
  // play-time block before any profile payload is read.
  GetReportingAPI();
  // Forms play their sounds through the player: it is made here, on the main
  // thread, before the start-up loading thread shows its first form.
  GetSoundPlayer();
  InstallFrontendControlHooks();
  InitEngine("pc");
  // What the options windows offer here: everything, low quality only
  // dropping the vertical sync.
  g_optionsHideCursorChoice = 0;
  g_optionsHideWindowMode = 0;
  g_optionsNoWidescreen = 0;
  g_optionsHideLowQuality = 0;
  g_lowQualityEffects = 2;
  GetBrenvoMoreGames()->LoadPromo();
  GetRatePrompt();
  // Shaders never enter the registry here, so text stays fixed-function.
  cShaderRef textShader;
  textShader.SetByName("default");
  GetTextRenderer()->SetShader(textShader.Get());
  SetUpGameCursor();
  PreloadItemModels();
  SetSceneCameraView(GetSceneManager()->GetDefaultCamera()->GetView(), 1024.0f, 768.0f);
  // The global OK, Yes/No and edit windows, under "camera" after the next
  // scene update.
  CreateMessageBoxes();
  SetMessageBoxOpenSound("window");
  SetMessageBoxCloseSound("close_window");
}
