#include "shell/cGameStatistics.h"
#include "shell/Game.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "foundation/CommandLine.h"
#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cStatsOverlay.h"
#include "platform/RenderDevice.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "location/cLocationForm.h"
#include "location/cScreenFade.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/PlayerInput.h"
#include "sound/cSoundPlayer.h"

namespace {

constexpr int kKeyF1 = 0x3B;  // keyboard scan code
constexpr float kHeadlessStep = 1.0f / 60.0f;

bool ParseCount(const std::string& text, int& out) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > 1000000) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

sGameOptions sGameOptions::Parse(const char* commandLine) {
  sGameOptions options;
  std::vector<std::string> args;
  SplitCommandLine(args, commandLine);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool hasValue = i + 1 < args.size();
    if (arg == "-frames" && hasValue) {
      if (!ParseCount(args[++i], options.frameLimit)) DK_WARNING("-frames wants a count: \"%s\"", args[i].c_str());
    } else if (arg == "-shot" && hasValue) {
      options.shotPath = args[++i];
    } else if (arg == "-mouse" && hasValue) {
      int x = 0, y = 0;
      char tail = 0;
      if (std::sscanf(args[++i].c_str(), "%d,%d%c", &x, &y, &tail) == 2) {
        options.placeMouse = true;
        options.mouseX = x;
        options.mouseY = y;
      } else {
        DK_WARNING("-mouse wants X,Y: \"%s\"", args[i].c_str());
      }
    } else if (arg == "-input" && hasValue) {
      options.inputPath = args[++i];
    } else if (arg == "-dev") {
      options.developer = true;
    } else if (arg == "-stats") {
      options.developer = options.showStats = true;
    } else if (arg == "-nointro") {
      options.skipIntro = true;
    } else if (arg == "-minigame" && hasValue) {
      options.minigameId = args[++i];
    } else if (arg == "-inv" && hasValue) {
      SplitString(args[++i], ",", options.startItems);
    } else if (arg == "-location" && hasValue) {
      options.startLocation = args[++i];
      options.skipIntro = true;
    }
  }
  return options;
}

Game::Game() : Game(sGameOptions()) {}

Game::Game(const sGameOptions& options) : Game(options, cInputTimeline()) {}

Game::Game(const sGameOptions& options, cInputTimeline timeline)
    : m_options(options), m_timeline(std::move(timeline)), m_statsShown(options.showStats) {}

Game::~Game() = default;

bool Game::Update(float dt) {
  ++m_frameCount;
  // A counted run steps by a fixed time, so that two runs draw the same frames.
  if (m_options.frameLimit > 0) dt = kHeadlessStep;
  if (m_options.placeMouse) playerinput::MoveMouse(m_options.mouseX, m_options.mouseY);
  // Frames count from 0 in the timeline.
  m_timeline.Feed(m_frameCount - 1);
  GetInputManager()->Update(dt);
  UpdateDeveloperKeys(dt);
  cSceneManager* scene = GetSceneManager();
  scene->ProcessInput();
  scene->Update(dt);
  GetCursorSystem()->Update(dt);
  GetSoundPlayer()->Update();
  GetScreenFade()->Update(dt);
  GetFormsManager()->Update();
  GetGameStatistics()->Update(dt);
  return true;
}

void Game::UpdateDeveloperKeys(float dt) {
  if (!m_options.developer) return;
  if (GetInputManager()->GetState(cInputManager::kKeyboard).IsPressed(kKeyF1)) m_statsShown = !m_statsShown;
  if (m_stats) m_stats->Update(dt);
}

void Game::OnIdle() {
  GetSceneManager()->Update(0);
  GetSoundPlayer()->Update();
}

void Game::Render() {
  cDirectXGraphics* graphics = GetGraphics();
  graphics->BeginFrame();
  if (!graphics->CheckDevice()) return;
  GetSceneManager()->Render();
  GetCursorSystem()->Draw();
  DrawStats();
  graphics->EndFrame();
  ++m_drawnFrames;
  WriteShots();
  if (m_options.frameLimit > 0 && m_drawnFrames >= m_options.frameLimit) FinishHeadlessRun();
}

void Game::DrawStats() {
  if (!m_options.developer) return;
  if (!m_stats) {
    const int* rect = GetGraphics()->GetGameRect();
    m_stats = std::make_unique<cStatsOverlay>(rect[2] - rect[0], rect[3] - rect[1], 1.0f, 2000.0f,
                                              cVector3(0, 0, 0));
  }
  m_stats->CountFrame();
  if (m_statsShown) m_stats->Draw();
}

void Game::FinishHeadlessRun() {
  if (!m_options.shotPath.empty()) WriteFrame(m_options.shotPath);
  GetWin32Application()->Quit(0);
}

void Game::WriteShots() {
  for (const std::string& path : m_timeline.ShotsOf(m_frameCount - 1)) WriteFrame(path);
}

// The frame just drawn, read back from the back buffer.
bool Game::WriteFrame(const std::string& path) {
  const int* rect = GetGraphics()->GetGameRect();
  uint32_t width = static_cast<uint32_t>(rect[2] - rect[0]);
  uint32_t height = static_cast<uint32_t>(rect[3] - rect[1]);
  std::vector<uint8_t> pixels;
  platform::cRenderDevice* device = GetGraphics()->GetDevice();
  if (!device || !device->ReadPixels(0, 0, 0, width, height, pixels) ||
      !platform::WritePngBgra(path.c_str(), width, height, pixels)) {
    DK_ERROR("Frame not written to \"%s\"", path.c_str());
    return false;
  }
  DK_LOG("Frame %i written to \"%s\"", m_drawnFrames, path.c_str());
  return true;
}

// The current profile and the profile list; GameMain saves the configuration.
void Game::Save() {
  DK_LOG("Saving...");
  // The panel as the game has it, not as the guide over it left it.
  if (FormsManager* forms = FormsManager::Existing()) forms->RestorePanel();
  // The running location goes into the profile, so the next run resumes it.
  GameMainForm* screen = GetGameMainForm();
  if (cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr) location->SaveToProfile();
  cProfileManager* profiles = GetProfileManager();
  if (cProfile* current = profiles->GetCurrent()) current->Save();
  profiles->SaveIndex();
}
