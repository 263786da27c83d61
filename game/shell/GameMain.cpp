#include "shell/GameMain.h"

#include <string>

#include "foundation/CrashHandler.h"
#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cFrontendControlHooks.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cResourceShader.h"
#include "graphics/cSamplerState.h"
#include "graphics/cTextRenderer.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cFrameworkUtils.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/Game.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// The edition's product id, until the build information service exists.
const char* const kProductId = "Morvantide2CE";

// The device in the configured mode, with the game's fixed 1024 x 768 picture.
bool CreateGraphics() {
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

void MountResourceFolders() {
  cResourceManager* resources = GetResourceManager();
  resources->AddFile("data");
  resources->AddFile("data1");
  AddEditorPictures();
  resources->AddFile(SelectLocalization(""));
  resources->AddFile("SaveSlots");
  resources->AddFile("splash");
  resources->AddFile(GetWallpapersPack());
}

// The engine cursor: window cursor pictures by id, the "cursors" scene and
// the screen camera it is drawn with.
void SetUpCursor() {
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

// The global OK, Yes/No and edit windows with their sounds.
void CreateMessageWindows() {
  CreateMessageBoxes();
  SetMessageBoxOpenSound("window");
  SetMessageBoxCloseSound("close_window");
}

// Until the main menu exists, "quit" asks first; Yes ends the game.
void AskToQuit() {
  cTextManager* texts = GetTextManager();
  ShowMessageYesNo(texts->GetText("start/quit/title"), texts->GetText("start/quit/text"),
                   SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {
                     DK_LOG("Menu: quitting");
                     GetWin32Application()->Quit(0);
                   })),
                   SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { DK_LOG("Menu: staying"); })));
}

// Until the game's screens exist, the demo's start scene stands under the
// default camera.
void BuildStartScene() {
  cSceneResource* start = cSceneResource::Find("start");
  if (!start) {
    DK_ERROR("Start scene \"start\" is missing");
    return;
  }
  cSceneManager* scene = GetSceneManager();
  cGameObject* root = scene->CreateObject(start->GetRootNode(), scene->GetDefaultCamera());
  cResourceManager::ReleaseResource(start);
  cGameObject* menu = root ? root->FindChild("menu") : nullptr;
  if (!menu) return;
  // The menu's buttons say what was chosen; "quit" asks whether to end the game.
  for (cGameObject* button : menu->GetChildren()) {
    if (std::string(button->GetTypeName()) != "button") continue;
    const std::string name = button->GetName();
    button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([name](cGameObject*) {
                              DK_LOG("Menu: \"%s\" chosen", name.c_str());
                              if (name == "quit") AskToQuit();
                            })));
  }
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
  if (!CreateGraphics()) return 1;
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
  InstallFrontendControlHooks();
  InitEngine("pc");
  // Shaders never enter the registry here, so text stays fixed-function.
  cShaderRef textShader;
  textShader.SetByName("default");
  GetTextRenderer()->SetShader(textShader.Get());
  SetUpCursor();
  SetSceneCameraView(GetSceneManager()->GetDefaultCamera()->GetView(), 1024.0f, 768.0f);
  CreateMessageWindows();
  BuildStartScene();

  StartDemoMusic();
  Game game(sGameOptions::Parse(params.commandLine));
  app->Run(&game);
  game.Save();

  config->Save();
  DK_LOG("Saved on Exit");
  return 0;
}
