#include "shell/GameMain.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <utility>

#include "foundation/CrashHandler.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/ProgramEntry.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cBusyTask.h"
#include "frontend/cProfile.h"
#include "devtools/CheatMode.h"
#include "frontend/cProfileManager.h"
#include "frontend/cSaveSlotsMenu.h"
#include "gamepanel/cGamePanel.h"
#include "shell/GameMainForm.h"
#include "graphics/cDirectXGraphics.h"
#include "gui/cDialogManager.h"
#include "gui/ExtraContentForm.h"
#include "gui/cDiary.h"
#include "gui/cGameModeOptions.h"
#include "gui/cHelpManager.h"
#include "gui/cMainMenuForm.h"
#include "gui/cStrategyGuideForm.h"
#include "music/GameMusicManager.h"
#include "gui/cLoadingForm.h"
#include "minigame/cMinigameFactory.h"
#include "movie/MovieTypes.h"
#include "particles/MagicEmitters.h"
#include "location/cGameObjectsManager.h"
#include "location/cLocationForm.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cGameCheckBox.h"
#include "scene/cGameComponent.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/Game.h"
#include "shell/FormsManager.h"
#include "shell/GameScreenBases.h"
#include "shell/GameStartup.h"
#include "shell/SceneObjectTypes.h"
#include "shell/cBuildInfo.h"
#include "shell/cStartupLoadingForm.h"
#include "shell/cTextPopup.h"
#include "shell/cWindowPopup.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"
#include "shell/cHighScoresForm.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// Started away from its data (from another folder), the engine would only
// name a missing file before it ends: say where the game looked, what it
// missed and how to start it. A start folder without data made the program
// look in its own folder instead.
void ExplainMissingGameData() {
  if (cXmlResourceRef("game_config")) return;
  const std::string here = GetCurrentFolder();
  if (here != GetStartFolder())
    std::fprintf(stderr,
                 "The game's data was not found: neither the folder it was started in (%s) nor its own folder "
                 "(%s) holds its \"data\" pack or folder with \"game_config\".\n",
                 GetStartFolder().c_str(), here.c_str());
  else
    std::fprintf(stderr,
                 "The game's data was not found: the folder it was started in (%s) holds no \"game_config\" in "
                 "its \"data\" pack or folder.\n",
                 here.c_str());
  std::fprintf(stderr,
               "Start the demo with scripts/play from the source folder (it builds, packs and runs it), or start "
               "the game in the folder of its packs (build/release/demo_packs).\n");
  std::fflush(stderr);
}

// The client whose start callback the menu's "on_game" calls.
Game* g_startClient = nullptr;

// The game's id and the version of its saved data, written into the profiles.
constexpr uint32_t kGameId = 30;
constexpr uint32_t kGameDataVersion = 1;

// Reads the profile list and selects its current player.
void InitProfiles() {
  cProfileManager* profiles = GetProfileManager();
  profiles->GetDataRegistry().SetDefaultWindowed(false);
  profiles->GetDataRegistry().SetDefaultWidescreen(false);
  // The table outlives the manager, which holds it as its shared data.
  cHighScores* highScores = GetHighScores();
  SingletoneBase::PlaceBefore(highScores, profiles);
  profiles->Init(&CreateGameProfile, highScores, kGameId, kGameDataVersion);
}

// The screen manager's creators: the game's menu and the members of the
// game screen.
void InstallScreenCreators() {
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.objects = [] { return new cGameObjectsManager(); };
  SetGameScreenCreators(creators);
  // The locations' popups go under the current location.
  cGameObjectsManager::SetPopupCreators(
      [](const std::string& name) -> cGameForm* { return new cTextPopup(name, GetGameMainLocation()); },
      [](const std::string& name) -> cGameForm* { return new cWindowPopup(name, GetGameMainLocation()); });
  InstallDialogManagerCreator();
  InstallHelpManagerCreator();
  InstallDiaryCreator();
  // The menu's options window is the game's, with the difficulty boxes.
  cGameMainMenu::SetOptionsCreator([](const std::string& name) -> cGameForm* {
    auto* options = new cGameModeOptions(name, nullptr);
    options->GetEventSlot("help") =
        SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { DK_LOG("Options: help chosen"); }));
    options->GetEventSlot("back_to_mmenu") =
        SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { DK_LOG("Options: back to the menu"); }));
    return options;
  });
  cGameMainMenu::SetSaveSlotsCreator(MakeFormCreator<cSaveSlotsMenu>());
  GetFormsManager()->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<cMainMenuForm>());
  GetFormsManager()->SetScreenCreator(FormsManager::kExtraContent, MakeFormCreator<ExtraContentForm>());
  GetFormsManager()->SetScreenCreator(FormsManager::kStrategyGuide, MakeFormCreator<cStrategyGuideForm>());
}

// Once preloaded (effect layer, menu), the menu is shown.
void ShowStartScreen() {
  // Behind the windows built before them (message windows, high scores):
  // once attached, the menu and then the effect layer go first in the tree.
  GetSceneManager()->PostDeferred(nullptr, nullptr, SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {
                                    FormsManager* manager = GetFormsManager();
                                    if (cGameForm* effect = manager->GetFormsParent()) effect->MoveInParent(true);
                                    if (cGameForm* menu = manager->GetScreen(FormsManager::kMainMenu))
                                      menu->MoveInParent(true);
                                  })));
  GetFormsManager()->ShowMainMenu();
}

// The start-up is done: the menu (which plays the intro at its first
// showing), or, after a developer switch asked for it, the game at once,
// from behind the menu, as leaving the game returns to it.
void FinishStartup(const SharedPtr<cObjectHandler>& start) {
  if (start) {
    // The menu stands behind the game: no intro there.
    cMainMenuForm::SetFirstShowOfRun(false);
    ShowStartScreen();
    // A "-location" name that cannot load leaves the player in the menu.
    const std::string pending = g_startClient ? g_startClient->GetPendingLocation() : std::string();
    if (!pending.empty() && !cLocationForm::CanLoad(pending)) {
      DK_ERROR("-location: \"%s\" cannot be loaded", pending.c_str());
      return;
    }
    start->Invoke(nullptr);
  } else {
    ShowStartScreen();
  }
}

// A normal start plays the logos and the loading bar while the loading
// thread preloads; "-nointro" runs the same steps at once, without logos
// and without the menu's intro movie (headless runs keep their frames).
void StartLoading(const SharedPtr<cObjectHandler>& start, bool skipIntro) {
  if (skipIntro) {
    cMainMenuForm::SetFirstShowOfRun(false);
    cStartupLoadingForm::RunAllSteps();
    cStartupLoadingForm::InstallStopOnClose();
    FinishStartup(start);
    return;
  }
  auto* form = new cStartupLoadingForm(true);
  form->SetCompleteHandler(
      SharedPtr<cObjectHandler>(MakeObjectHandler([start](cGameObject*) { FinishStartup(start); })));
  form->Resume();
}

// After the loop: the running location goes into the profile and the form
// away, so the save below stores nothing twice.
void StoreRunningGame() {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  GetSceneManager()->Update(0);
  if (cLocationForm* location = screen->GetCurrentLocation()) {
    location->Hide();
    delete location;
  }
  if (cGamePanelBase* panel = screen->GetPanel()) panel->ClearOptionsMenu();
}

}  // namespace

int GameMain(cAppStartParams& params) {
  // A scripted run reads and checks its whole timeline before anything is
  // created or written: a bad one ends the program with code 2.
  sGameOptions options = sGameOptions::Parse(params.commandLine);
  cInputTimeline timeline;
  if (options.inputPath == "-")
    timeline.BeginLive(std::cin, std::cout);
  else if (!options.inputPath.empty() && !timeline.Load(options.inputPath))
    return 2;

  // This build is the collector's edition.
  GetEditionFlags()->Set(1);
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", GetProductId());
  // Without its own private folder the game would have to put the player's
  // files and log somewhere else: it stops instead (the error box and the
  // standard error say which folder and why).
  if (!config->Load()) return 1;
  // The crash handler cannot read the configuration inside a fault.
  BindCrashHandlerSettings();
  GetLogger()->Open(true, true, false);
  // "-dev": silently, before the profiles are read.
  SetCheatMode(options.developer);
  cProfileManager::SetCheatModeQuery(&IsCheatMode);
  cProfileManager::SetCheatModeSwitch(&SwitchCheatMode);
  GetProfileManager();
  // A counted run draws the same frames every time: a fixed seed, and the
  // frame clock before anything reads the clock or starts background work.
  if (options.frameLimit > 0) {
    SeedRandom(1);
    Game::BeginCountedRun();
  } else {
    SeedRandom();
  }

  cWin32Application* app = GetWin32Application();
  // False also when another copy runs: that copy was asked to come forward.
  if (!app->CreateMainWindow(params, GetProductId(), "Loading...")) return 1;
  if (!CreateGameGraphics()) return 1;
  GetInputManager()->Init(false);
  // Before mounting, so that sound files register as sounds.
  GetSoundManager();
  // Before mounting, so that scene files register as scenes.
  GetResourceManager();
  // The game's types follow the built-in ones and come before the movies'.
  RegisterSceneObjectTypes(GetSceneManager()->GetFactory());
  InstallGameMusic();
  // Before mounting too, so that movies register as "webm" (stored unpacked).
  RegisterMovieTypes("movie_shader", true);
  // "magic_emitter" objects and "ptc" files of our emitter layer.
  InitMagicEmitters();

  MountGameFolders("");
  // A pack-building run ends here.
  if (!RunPackTool(params.commandLine, "../data", "")) return 1;
  // Without it the engine's start ends the run with code 3.
  ExplainMissingGameData();
  StartGameEngine();
  InstallGamePanelCreator();
  InitProfiles();
  InstallScreenCreators();
  GetSoundPlayer()->m_musicFadeTime = 3.0f;
  // The visible screen in scene units, y up.
  GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});

  Game game(options, std::move(timeline));
  g_startClient = &game;
  SharedPtr<cObjectHandler> start;
  const SharedPtr<cObjectHandler> startCallback(
      MakeObjectHandler([&game](cGameObject*) { game.OnStartGame(); }));
  if (!game.Run(options.rest, startCallback, start)) StartLoading(start, options.skipIntro);
  app->Run(&game);
  if (game.HasInputFailed()) {
    g_startClient = nullptr;
    return 2;
  }
  // A window closed during start-up ends the run with nothing saved.
  if (cSplashScreen::WasClosedDuringStartup()) {
    DK_LOG("Closed during start-up: nothing saved");
    g_startClient = nullptr;
    return 0;
  }
  StoreRunningGame();
  game.SaveOnExit();
  g_startClient = nullptr;
  return 0;
}
