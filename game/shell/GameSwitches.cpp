// The command-line switches: headless and developer options read anywhere
// on the line, and the developer start switches of Game::Run, of which only
// the first argument selects one.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "devtools/CheatMode.h"
#include "foundation/CommandLine.h"
#include "foundation/Log.h"
#include "frontend/cProfileManager.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/Game.h"
#include "shell/cGameProfile.h"
#include "shell/cWindowPopup.h"

namespace {

constexpr float kSwitchMinigameDepth = -500.0f;

bool ParseFrameCount(const std::string& text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseMousePoint(const std::string& text, sGameOptions& options) {
  int x = 0, y = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) != 2) return false;
  options.placeMouse = true;
  options.mouseX = x;
  options.mouseY = y;
  return true;
}

// A position past the end of the list reads as an empty text.
const std::string& SwitchArg(const std::vector<std::string>& args, size_t index) {
  static const std::string empty;
  return index < args.size() ? args[index] : empty;
}

// The scene a switch shows (a reference the caller releases); a missing one
// is said, since the switch then shows an empty form.
cSceneResource* FindSwitchScene(const char* flag, const std::string& name) {
  cSceneResource* scene = cSceneResource::Find(name);
  if (!scene) DK_ERROR("%s: no scene \"%s\"; an empty form shows", flag, name.c_str());
  return scene;
}

}  // namespace

sGameOptions sGameOptions::Parse(const char* commandLine) {
  sGameOptions options;
  std::vector<std::string> args;
  SplitCommandLine(args, commandLine);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "-frames" && hasValue) {
      if (!ParseFrameCount(args[++i], options.frameLimit)) DK_WARNING("-frames wants a count: \"%s\"", args[i].c_str());
    } else if (arg == "-shot" && hasValue) {
      options.shotPath = args[++i];
    } else if (arg == "-mouse" && hasValue) {
      if (!ParseMousePoint(args[++i], options)) DK_WARNING("-mouse wants X,Y: \"%s\"", args[i].c_str());
    } else if (arg == "-input" && hasValue) {
      options.inputPath = args[++i];
    } else if (arg == "-dev") {
      options.developer = true;
    } else if (arg == "-stats") {
      options.developer = options.showStats = true;
    } else if (arg == "-autoplay" && hasValue) {
      if (!ParseFrameCount(args[++i], options.autoplayPort) || options.autoplayPort > 65535) {
        DK_WARNING("-autoplay wants a port: \"%s\"", args[i].c_str());
        options.autoplayPort = 0;
      }
    } else if (arg == "-nointro") {
      options.skipIntro = true;
    } else {
      options.rest.push_back(arg);
    }
  }
  return options;
}

Game::StartHandler Game::MakeStartHandler() {
  return StartHandler(MakeObjectHandler([this](cGameObject*) { OnStartGame(); }));
}

bool Game::Run(const std::vector<std::string>& args, const StartHandler&, StartHandler& outHandler) {
  const std::string& command = SwitchArg(args, 0);
  if (command == "-location") {
    RunLocationSwitch(args, outHandler);
    return false;
  }
  if (command == "-minigame") return RunMinigameSwitch(SwitchArg(args, 1));
  if (command == "-form") {
    RunFormSwitch(args);
    return true;
  }
  if (command == "-movie") {
    RunMovieSwitch(SwitchArg(args, 1));
    return true;
  }
  if (command == "-load") {
    cGameProfile* profile = GetCurrentGameProfile();
    if (profile && !profile->GetCurrentLocation().empty()) outHandler = MakeStartHandler();
    return false;
  }
  if (command == "-empty") return true;
  if (command == "-test_load") RunLoadTest();
  return false;
}

// A new game with cheat mode on, started at the location once the start-up
// loading form completes; "-inv" names the only items held.
void Game::RunLocationSwitch(const std::vector<std::string>& args, StartHandler& outHandler) {
  cProfileManager* profiles = GetProfileManager();
  if (!profiles->GetCurrent() && profiles->CreateProfile(u"Test")) profiles->SelectProfile(u"Test");
  // With the gesture object, without a message.
  SwitchCheatMode(true, false, true);
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) {
    DK_ERROR("-location: no player profile");
    return;
  }
  profile->Reset(false);
  m_pendingLocation = SwitchArg(args, 1);
  bool items = false;
  for (const std::string& arg : args) {
    if (items && arg.find('-') == std::string::npos) profile->AddInventoryItem(arg, 1);
    if (arg == "-inv") items = true;
  }
  outHandler = MakeStartHandler();
  if (m_pendingLocation.size() >= 4 && m_pendingLocation.compare(0, 3, "ce_") == 0) {
    profile->GetVariable("global.game_finished") = "true";
    profile->GetVariable("global.ce_mode") = "true";
  }
}

bool Game::RunMinigameSwitch(const std::string& name) {
  cMinigameFactory* factory = GetMinigameFactory();
  cMinigameBase* minigame = factory->CreateByIndex(factory->FindIndex(name), name, GetSceneManager()->GetDefaultCamera());
  if (!minigame) {
    // A mistyped name would otherwise look like a switch that was ignored.
    DK_ERROR("-minigame: no minigame \"%s\"; the start menu follows", name.c_str());
    return false;
  }
  cMatrix4 world;
  world.SetTranslation(0.0f, 0.0f, kSwitchMinigameDepth);
  minigame->GetTransform().SetWorldMatrix(world);
  minigame->Show();
  return true;
}

// Built outside the tree, the form is attached under the camera by the
// next scene update, so that it is updated and drawn.
void Game::ShowUnderCamera(cGameForm* form) {
  m_switchForm = form;
  form->Show();
  GetSceneManager()->PostDeferred(form, GetSceneManager()->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}

void Game::RunFormSwitch(const std::vector<std::string>& args) {
  auto* form = new cGameForm(SwitchArg(args, 1), nullptr);
  if (cSceneResource* scene = FindSwitchScene("-form", form->GetName())) {
    if (const cSceneNode* root = scene->GetRootNode()) form->Load(*root);
    cResourceManager::ReleaseResource(scene);
  }
  ShowUnderCamera(form);
  if (args.size() >= 3 && args[2] == "-play") {
    const std::string& clip = SwitchArg(args, 3);
    form->GetMotion().Play(clip);
    form->GetAnimation().Play(clip);
  }
}

void Game::RunMovieSwitch(const std::string& name) {
  if (cSceneResource* scene = FindSwitchScene("-movie", name)) cResourceManager::ReleaseResource(scene);
  ShowUnderCamera(new cWindowPopup(name, nullptr));
}

// Times the loading of the game's large scenes, then ends the process at
// once: no frame loop, no save.
void Game::RunLoadTest() {
  static const char* const kLoadTestScenes[] = {"mainmenu",       "gamepanel",      "location_1_1",
                                               "location_2_2_1", "location_2_2_2", "location_2_3",
                                               "location_3_2",   "location_4_2",   "location_4_1"};
  // The wall clock: a counted run's application clock stands still here.
  const auto start = std::chrono::steady_clock::now();
  auto now = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  double total = 0;
  for (const char* name : kLoadTestScenes) {
    const double t0 = now();
    double t1 = t0;
    cSceneResource* scene = cSceneResource::Find(name);
    if (scene) {
      cGameObject* object = nullptr;
      if (const cSceneNode* root = scene->GetRootNode())
        object = GetSceneManager()->CreateObject(root, GetSceneManager()->GetDefaultCamera());
      t1 = now();
      delete object;
    }
    const double t2 = now();
    DK_LOG("%s total: %f load: %f delete: %f", name, t2 - t0, t1 - t0, t2 - t1);
    total += t2 - t0;
    if (scene) cResourceManager::ReleaseResource(scene);
  }
  DK_LOG("total time %f", total);
  std::fflush(nullptr);
  std::_Exit(0);
}
