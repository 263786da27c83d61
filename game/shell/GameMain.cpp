#include "shell/GameMain.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/CrashHandler.h"
#include "foundation/Log.h"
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
#include "gamepanel/cGamePanel.h"
#include "graphics/cDirectXGraphics.h"
#include "gui/cDialogManager.h"
#include "gui/cGameModeOptions.h"
#include "gui/cHelpManager.h"
#include "location/GameMusicManager.h"
#include "location/cLoadingForm.h"
#include "minigame/cMinigameFactory.h"
#include "movie/MovieTypes.h"
#include "particles/MagicEmitters.h"
#include "location/cGameObjectsManager.h"
#include "location/cLocationForm.h"
#include "resources/PackTool.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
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
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"
#include "shell/cHighScoresForm.h"
#include "shell/cIntroMovie.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// The game's id and the version of its saved data, written into the profiles.
constexpr uint32_t kGameId = 30;
constexpr uint32_t kGameDataVersion = 1;
// The player of a first run, until the name prompt exists.
const char16_t* const kFirstPlayerName = u"Player";
// Where a new game starts.
const char* const kFirstLocation = "demo_room";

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

// Tells the player about damaged profile data and starts them again from
// defaults; then makes sure somebody plays.
void SelectPlayer() {
  cProfileManager* profiles = GetProfileManager();
  profiles->ReportDamaged();
  if (profiles->GetCurrent()) return;
  profiles->CreateProfile(kFirstPlayerName);
  profiles->SelectProfile(kFirstPlayerName);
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

// Until the main menu exists, the start scene's "high_score" opens the
// high-scores screen, built with the scene as the menu will build it.
void AddHighScoresButton(cGameObject* root) {
  cGameObject* button = root ? root->FindChild("high_score") : nullptr;
  if (!button) return;
  cHighScoresForm* screen = new cHighScoresForm(GetSceneManager()->GetDefaultCamera());
  button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([screen](cGameObject*) {
                            DK_LOG("Menu: \"high_score\" chosen");
                            screen->Show();
                          })));
}

// The start scene's "banners" checkbox shows or hides the two banners. The
// choice is logged as visibility commands in the player's record "start",
// which is replayed whenever the scene is built, so it is kept across runs.
void AddBannersCheckbox(cGameObject* root) {
  cGameProfile* profile = GetCurrentGameProfile();
  auto* box = root ? dynamic_cast<cGameCheckControl*>(root->FindChild("banners")) : nullptr;
  if (!profile || !box) return;
  LocationFormProfile& record = profile->GetLocationRecord("start");
  record.SetForm(root);
  record.Replay();
  record.DetachForm();
  box->SetChecked(record.m_commands.empty() || record.GetLastVisibility("menu.banner_left"));
  box->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([root, box](cGameObject*) {
                         cGameProfile* player = GetCurrentGameProfile();
                         if (!player) return;
                         LocationFormProfile& start = player->GetLocationRecord("start");
                         start.SetForm(root);
                         for (const char* banner : {"menu.banner_left", "menu.banner_right"})
                           start.AddBoolCommand(rcVisible, banner, box->IsChecked());
                         start.DetachForm();
                         DK_LOG("Menu: banners %s", box->IsChecked() ? "shown" : "hidden");
                       })));
}

// Until the main menu exists, the start scene's "options" opens the game's
// options window (with the difficulty), built once from the scene "options"
// and kept hidden between showings.
void ShowStartOptions() {
  static cGameObjectHandle window;
  auto* options = dynamic_cast<cGameModeOptions*>(window.Get());
  if (!options) {
    options = new cGameModeOptions("options", GetSceneManager()->GetDefaultCamera());
    window = options->GetHandle();
    options->GetEventSlot("help") =
        SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { DK_LOG("Options: help chosen"); }));
    options->GetEventSlot("back_to_mmenu") =
        SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) { DK_LOG("Options: back to the menu"); }));
  }
  options->Show();
}

void PlayStartObject(cGameObject* root, const char* name, const char* motion) {
  if (cGameObject* object = root ? root->FindChild(name) : nullptr)
    if (cGameComponent* component = object->GetComponent()) component->Play(motion);
}

// "play" starts the game where the player left it, else in the demo's room.
void StartGameFromMenu() {
  cGameProfile* profile = GetCurrentGameProfile();
  const std::string location = profile && !profile->GetCurrentLocation().empty() ? profile->GetCurrentLocation()
                                                                                   : std::string(kFirstLocation);
  GetFormsManager()->StartGame(location);
}

// Until the game's main menu exists, the demo's start scene stands in for it,
// built under a menu form that the screen manager keeps.
void BuildStartScene(cGameObject* parent) {
  cSceneResource* start = cSceneResource::Find("start");
  if (!start) {
    DK_ERROR("Start scene \"start\" is missing");
    return;
  }
  cSceneManager* scene = GetSceneManager();
  cGameObject* root = scene->CreateObject(start->GetRootNode(), parent);
  cResourceManager::ReleaseResource(start);
  // The title's sparkle, the chimney's smoke and the portal play from the
  // start, as the main menu and the first room will play them.
  PlayStartObject(root, "title_sparkle", "menu_sparkle");
  PlayStartObject(root, "chimney_smoke", "play");
  PlayStartObject(root, "portal", "portal_glow");
  AddHighScoresButton(root);
  AddBannersCheckbox(root);
  cGameObject* menu = root ? root->FindChild("menu") : nullptr;
  if (!menu) return;
  // The menu's buttons say what was chosen; "quit" asks whether to end the game.
  for (cGameObject* button : menu->GetChildren()) {
    if (std::string(button->GetTypeName()) != "button") continue;
    const std::string name = button->GetName();
    button->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([name](cGameObject*) {
                              DK_LOG("Menu: \"%s\" chosen", name.c_str());
                              if (name == "quit") AskToQuit();
                              if (name == "play") StartGameFromMenu();
                              if (name == "options") ShowStartOptions();
                            })));
  }
}

// The working form "loading" over everything, shown while screens are built.
void BuildWorkingForm() {
  cSceneResource* loading = cSceneResource::Find("loading");
  if (!loading) return;
  auto* form = new cLoadingForm("working", GetSceneManager()->GetDefaultCamera());
  form->Load(*loading->GetRootNode());
  cResourceManager::ReleaseResource(loading);
  SetWorkingForm(form);
}

// The screen manager's effect layer and main menu, then the menu is shown.
void ShowStartScreen() {
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.objects = [] { return new cGameObjectsManager(); };
  SetGameScreenCreators(creators);
  FormsManager* forms = GetFormsManager();
  InstallDialogManagerCreator();
  InstallHelpManagerCreator();
  forms->SetScreenCreator(FormsManager::kMainMenu, [](const std::string& name) -> cGameForm* {
    auto* menu = new cMainMenuBase(name, nullptr);
    menu->m_noWorkingAnimation = true;
    BuildStartScene(menu);
    return menu;
  });
  while (!forms->PreloadStep()) {
  }
  // Behind the windows built before them (message windows, high scores):
  // once attached, the menu and then the effect layer go first in the tree.
  GetSceneManager()->PostDeferred(nullptr, nullptr, SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {
                                    FormsManager* manager = GetFormsManager();
                                    if (cGameForm* effect = manager->GetFormsParent()) effect->MoveInParent(true);
                                    if (cGameForm* menu = manager->GetScreen(FormsManager::kMainMenu))
                                      menu->MoveInParent(true);
                                  })));
  BuildWorkingForm();
  forms->ShowMainMenu();
}

// "-location": into that location from the menu, refused (the menu stays)
// when it cannot load; "-inv" items the player does not hold yet are given
// first, one each, so the strip shows them when the location loads.
void EnterStartLocation(const std::string& location, const std::vector<std::string>& items) {
  if (!cLocationForm::CanLoad(location)) {
    DK_ERROR("-location: \"%s\" cannot be loaded", location.c_str());
    return;
  }
  if (cGameProfile* profile = GetCurrentGameProfile())
    for (const std::string& item : items) {
      const auto& held = profile->GetInventory();
      const bool has = std::any_of(held.begin(), held.end(), [&item](const auto& entry) { return entry.first == item; });
      if (!item.empty() && !has) profile->AddInventoryItem(item, 1);
    }
  GetFormsManager()->StartGame(location);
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
  // A scripted run reads and checks its whole timeline before anything is
  // created or written: a bad one ends the program with code 2.
  sGameOptions options = sGameOptions::Parse(params.commandLine);
  cInputTimeline timeline;
  if (!options.inputPath.empty() && !timeline.Load(options.inputPath)) return 2;

  // This build is the collector's edition.
  GetEditionFlags()->Set(1);
  // The visible screen in scene units, y up.
  GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", GetProductId());
  config->Load();
  // The crash handler cannot read the configuration inside a fault.
  BindCrashHandlerSettings();
  GetLogger()->Open(true, true, false);
  SetCheatMode(options.developer);
  cProfileManager::SetCheatModeQuery(&IsCheatMode);
  GetProfileManager();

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
  StartGameEngine();
  InstallGamePanelCreator();
  InitProfiles();
  SelectPlayer();
  // The menu first shows after the intro movie ("-nointro" goes straight to it).
  auto showMenu = [minigameId = options.minigameId, location = options.startLocation, items = options.startItems] {
    ShowStartScreen();
    StartDemoMusic();
    if (!minigameId.empty()) StartMinigameUnderCamera(minigameId);
    if (!location.empty()) EnterStartLocation(location, items);
  };
  if (options.skipIntro)
    showMenu();
  else
    cIntroMovie::Play(showMenu);
  Game game(options, std::move(timeline));
  app->Run(&game);
  game.Save();

  config->Save();
  DK_LOG("Saved on Exit");
  return 0;
}
