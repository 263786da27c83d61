#include "shell/Game.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>
#include <vector>

#include "devtools/AutoPlayerConnector.h"
#include "devtools/CheatMode.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cFileStream.h"
#include "foundation/cFrameSync.h"
#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cResourceGScene.h"
#include "graphics/cStatsOverlay.h"
#include "location/cLocationForm.h"
#include "location/cScreenFade.h"
#include "platform/RenderDevice.h"
#include "platform/SdlWindow.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "resources/cTextManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/PlayerInput.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "gui/GameFormHelpers.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"

namespace {

// Adds a file that was not saved to the list an error line names.
void AddUnsaved(std::string& list, const char* what) {
  if (!list.empty()) list += ", ";
  list += what;
}

// DirectInput scan codes of the debug keys.
constexpr int kGameKeyF1 = 0x3B;
constexpr int kGameKeyD = 0x20;
constexpr int kGameKeyF12 = 0x58;
constexpr int kGameKeyRight = 0xCD;
constexpr int kGameKeyLeft = 0xCB;
constexpr int kGameKeyC = 0x2E;
constexpr int kGameKeyX = 0x2D;
constexpr int kGameKeyU = 0x16;
constexpr float kGameHeadlessStep = 1.0f / 60.0f;
const char* const kGameDefaultStart = "location_1_1";

// A counted run's application clock: it moves by the fixed step each frame,
// so what reads the clock (drag samples, double clicks, script timers,
// sound fades and mixing) follows the frames, not the machine's speed. It
// starts at a fixed time, not the real one, so that sums and differences of
// clock values round alike in every run. Read from any thread.
constexpr double kGameHeadlessClockStart = 1.0;
std::atomic<double> g_gameHeadlessClock{kGameHeadlessClockStart};
std::atomic<long> g_gameHeadlessSteps{0};
cApplication::ClockFn g_gameClockBefore = nullptr;
double ReadGameHeadlessClock() { return g_gameHeadlessClock.load(std::memory_order_relaxed); }

bool GameKeyPressed(int key) { return GetInputManager()->GetState(cInputManager::kKeyboard).IsPressed(key); }
bool GameKeyHeld(int key) { return GetInputManager()->GetState(cInputManager::kKeyboard).IsDown(key); }

void PlayStartSound() {
  cSoundRef sound;
  if (sound.SetByName("splash_screen_sounds")) GetSoundPlayer()->PlaySound(sound, false, 0.0f, 1.0f);
}

void SetGameTitle() {
  const char* id = GetEditionFlags()->collectorsEdition ? "ce/ce_game_title/game_title_ce" : "game_title";
  const std::u16string& title = GetTextManager()->GetText(id);
  if (!title.empty())
    if (cWin32Application* app = cWin32Application::Existing()) app->SetTitle(title);
}

PauseGameForm* BuildPauseForm() {
  auto* form = new PauseGameForm("pause_game", GetSceneManager()->GetDefaultCamera());
  if (cSceneResource* scene = cSceneResource::Find("pause_game")) {
    if (const cSceneNode* root = scene->GetRootNode()) form->Load(*root);
    form->SetSortOrder(10000);
    cResourceManager::ReleaseResource(scene);
  }
  return form;
}

// The hint button's box centre goes to the outside test driver.
void SendHintButton(AutoPlayerConnector* connector) {
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  cHintButtonBase* hint = panel ? panel->GetHintButton() : nullptr;
  cGameObject* button = hint ? hint->GetButtonObject() : nullptr;
  if (!button || !connector->IsConnected()) return;
  cTransform& transform = button->GetTransform();
  if (transform.m_boundsDirty) transform.UpdateWorldBounds();
  connector->SendHintCoordinates(transform.m_worldBounds.Center());
}

bool GameIsPauseStateShowing(int state) { return state >= gfsAppear && state <= gfsDisappear; }

}  // namespace

void PauseGameForm::Update(float dt) { PlainFormUpdate(*this, dt); }

void PauseGameForm::SelectState(int state) { ModalFormSelectState(*this, state); }

Game::Game() : Game(sGameOptions()) {}

Game::Game(const sGameOptions& options) : Game(options, cInputTimeline()) {}

Game::Game(const sGameOptions& options, cInputTimeline timeline)
    : m_options(options),
      m_timeline(std::move(timeline)),
      m_stats(std::make_unique<cStatsOverlay>(1024, 768, 1.0f, 2000.0f, cVector3(0, 0, 0))) {
  GetWin32Application()->AddActivationListener(cApplication::ActivationListener(this, &Game::OnActivate));
  PlayStartSound();
  SetGameTitle();
  m_statsShown = options.showStats;
  m_pauseForm = BuildPauseForm();
  if (options.frameLimit > 0 && !cFrameSync::IsCounted()) {
    BeginCountedRun();
    m_ownsCountedRun = true;
  }
  // Like C, so only in cheat mode.
  if (options.autoplayPort > 0 && IsCheatMode()) ConnectAutoPlayer();
}

Game::~Game() {
  if (m_ownsCountedRun) EndCountedRun();
  cWin32Application* app = cWin32Application::Existing();
  if (!app) return;
  app->RemoveActivationListener(cApplication::ActivationListener(this, &Game::OnActivate));
}

void Game::BeginCountedRun() {
  cWin32Application* app = GetWin32Application();
  g_gameHeadlessSteps.store(0);
  g_gameHeadlessClock.store(kGameHeadlessClockStart, std::memory_order_relaxed);
  g_gameClockBefore = app->GetClock();
  app->SetClock(&ReadGameHeadlessClock);
  cFrameSync::SetCounted(true);
}

void Game::EndCountedRun() {
  cFrameSync::SetCounted(false);
  if (cWin32Application* app = cWin32Application::Existing()) app->SetClock(g_gameClockBefore);
  g_gameClockBefore = nullptr;
}

bool Game::WantsFrames() { return GetGraphics()->CheckDevice(); }

bool Game::Update(float dt) {
  ++m_frameCount;
  // A counted run steps by a fixed time, so that two runs draw the same
  // frames; what the loader threads and the movie decoder were doing for
  // this frame is finished first.
  if (m_options.frameLimit > 0) {
    dt = kGameHeadlessStep;
    StepFrameClock();
    cFrameSync::AwaitIdle();
  }
  if (m_options.placeMouse) playerinput::MoveMouse(m_options.mouseX, m_options.mouseY);
  // Frames count from 0 in the timeline. A live one first hears what the
  // driver says for this frame.
  if (m_timeline.IsLive() && !m_timeline.Exchange(m_frameCount - 1, GetAutoPlayerConnector()->GetSentCount())) {
    DK_ERROR("%s", m_timeline.GetError().c_str());
    m_inputFailed = true;
    GetWin32Application()->Quit(2);
    return true;
  }
  m_timeline.Feed(m_frameCount - 1);
  m_stats->Update(dt);
  GetInputManager()->Update(dt);
  if (IsCheatMode()) dt = UpdateDebugKeys(dt);
  if (GameKeyPressed(kGameKeyU)) ReportModal();
  cSceneManager* scene = GetSceneManager();
  scene->ProcessInput();
  scene->Update(dt);
  GetCursorSystem()->Update(dt);
  if (cSoundManager* sound = cSoundManager::Existing()) sound->Update();
  GetSoundPlayer()->Update();
  GetScreenFade()->Update(dt);
  GetFormsManager()->Update();
  GetGameStatistics()->Update(dt);
  return true;
}

// Cheat mode only; the result is the frame's time step for every later step.
float Game::UpdateDebugKeys(float dt) {
  if (GameKeyPressed(kGameKeyF1)) m_statsShown = !m_statsShown;
  if (GameKeyPressed(kGameKeyD)) GetGraphics()->LogStats();
  if (GameKeyPressed(kGameKeyF12)) {
    DumpSceneList();
    DumpTextureList();
  }
  if (GameKeyHeld(kGameKeyRight))
    dt *= 10.0f;
  else if (GameKeyHeld(kGameKeyLeft))
    dt *= 0.1f;
  if (GameKeyPressed(kGameKeyC)) ConnectAutoPlayer();
  if (GameKeyPressed(kGameKeyX)) GetAutoPlayerConnector()->Disconnect();
  return dt;
}

// The test driver's link, then the hint button's centre: the key C, or
// "-autoplay" as the game is made (before the start menu shows, so that the
// driver hears the menu's report).
void Game::ConnectAutoPlayer() {
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  if (m_options.autoplayPort > 0) connector->SetPort(static_cast<uint16_t>(m_options.autoplayPort));
  if (connector->Connect()) SendHintButton(connector);
}

void Game::ReportModal() {
  cGameObject* top = GetSceneManager()->GetModalTop();
  if (top)
    DK_LOG("Modal report: \"%s\" is modal", top->GetName().c_str());
  else
    DK_LOG("Modal report: <none modal>");
}

void Game::OnIdle() {
  GetSceneManager()->Update(0);
  GetSoundPlayer()->Update();
}

void Game::Render() {
  cDirectXGraphics* graphics = GetGraphics();
  // A counted run without a window fills the back buffer only for the frames
  // it writes out: nobody sees the others, and drawing their pixels in
  // software is most of such a run's time. Render targets (a screen fade's
  // capture) are drawn every frame as before, so every later frame is the
  // same.
  const std::vector<std::string> shots = m_timeline.ShotsOf(m_frameCount - 1);
  platform::cRenderDevice* device = graphics->GetDevice();
  const bool last = m_options.frameLimit > 0 && m_drawnFrames + 1 >= m_options.frameLimit;
  const bool lastShot = last && !m_options.shotPath.empty();
  if (device && DiscardsUnwrittenFrames()) device->SetBackBufferDiscard(shots.empty() && !lastShot);
  graphics->BeginFrame();
  if (!graphics->CheckDevice()) return;
  GetSceneManager()->Render();
  GetCursorSystem()->Draw();
  if (m_statsShown) m_stats->Draw();
  // Shots are read before the present: a window's back buffer need not keep
  // the frame through the swap.
  for (const std::string& path : shots) WriteFrame(path, m_drawnFrames + 1);
  if (lastShot) WriteFrame(m_options.shotPath, m_drawnFrames + 1);
  graphics->EndFrame();
  ++m_drawnFrames;
  if (last) GetWin32Application()->Quit(0);
}

// From the step count, not by adding steps up: no rounding error gathers.
void Game::StepFrameClock() {
  const long steps = g_gameHeadlessSteps.fetch_add(1) + 1;
  g_gameHeadlessClock.store(kGameHeadlessClockStart + double(steps) * kGameHeadlessStep, std::memory_order_relaxed);
}

// A counted run on the offscreen driver; the driver is asked once.
bool Game::DiscardsUnwrittenFrames() {
  if (m_discardsUnwritten < 0)
    m_discardsUnwritten = m_options.frameLimit > 0 && platform::VideoDriverName() == "offscreen";
  return m_discardsUnwritten == 1;
}

// The frame being drawn (the frame-th), read back from the back buffer as
// the game picture.
bool Game::WriteFrame(const std::string& path, int frame) {
  if (!GetGraphics()->SaveGamePicture(path)) {
    DK_ERROR("Frame not written to \"%s\"", path.c_str());
    return false;
  }
  DK_LOG("Frame %i written to \"%s\"", frame, path.c_str());
  return true;
}

// The pause form shows only when the window goes inactive during play.
void Game::OnActivate(bool active) {
  if (!m_pauseForm) return;
  GameMainForm* screen = GetGameMainForm();
  if (active || !screen || !screen->GetCurrentLocation()) {
    if (GameIsPauseStateShowing(m_pauseForm->GetState())) m_pauseForm->Hide();
    return;
  }
  m_pauseForm->Show();
  m_pauseForm->SelectState(gfsWorking);
}

// The current profile (with the running location stored first), the
// profile list; GameMain saves the configuration. During a location switch
// the profile file is left as the switch wrote it.
void Game::Save() { SaveGameState(); }

std::string Game::SaveGameState() {
  DK_LOG("Saving...");
  // The panel as the game has it, not as the guide over it left it.
  if (FormsManager* forms = FormsManager::Existing()) forms->RestorePanel();
  cProfileManager* profiles = GetProfileManager();
  GameMainForm* screen = GetGameMainForm();
  std::string failed;
  if (!screen || !screen->IsBusy()) {
    if (cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr) {
      location->Hide();
      location->SaveToProfile();
    }
    if (cProfile* current = profiles->GetCurrent(); current && !current->Save())
      AddUnsaved(failed, "the player's profile");
  }
  if (!profiles->SaveIndex()) AddUnsaved(failed, "the profile list");
  return failed;
}

bool Game::SaveOnExit() {
  std::string failed = SaveGameState();
  if (!GetApplicationConfig()->Save()) AddUnsaved(failed, "the configuration");
  if (!failed.empty()) {
    DK_ERROR("Not saved on exit: %s", failed.c_str());
    return false;
  }
  DK_LOG("Saved on Exit");
  return true;
}

void Game::OnStartGame() {
  cGameProfile* profile = GetCurrentGameProfile();
  if (!profile) {
    DK_ERROR("Game start without a current player");
    return;
  }
  std::string location = profile->GetCurrentLocation();
  if (!m_pendingLocation.empty()) {
    location = m_pendingLocation;
    profile->GetVariable("global.ce_mode") = location.compare(0, 2, "ce") == 0 ? "true" : "false";
  } else if (location.empty()) {
    location = ReadStartupLocation();
  }
  if (location.empty()) location = kGameDefaultStart;
  cSoundPlayer* sound = GetSoundPlayer();
  sound->StopMusic(sound->m_musicFadeTime);
  sound->StopAll();
  // A location that fails to load returns the game screen to the menu.
  GetFormsManager()->StartGame(location);
  m_pendingLocation.clear();
}

void Game::DumpResourceList(const char* typeName) {
  cNamedResourceMap& registry =
      std::string(typeName) == "gscene" ? GetGSceneRegistry() : GetTextureRegistry();
  std::vector<std::pair<std::string, int>> entries;
  double total = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
    for (auto& [name, resource] : registry) {
      if (!resource || resource->GetRefCount() <= 0) continue;
      cResourceInfo info;
      resource->GetInfo(info);
      entries.emplace_back(info.m_name, info.m_size);
      total += info.m_size;
    }
  }
  DK_LOG("beginning dumping resource list");
  DK_LOG("resource type: %s", typeName);
  DK_LOG("total size: %3.2f", total * 1e-6);
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [name, size] : entries) {
    DK_LOG("name: %s", name.c_str());
    DK_LOG("size: %3.2f", size * 1e-6);
  }
  DK_LOG("total size: %3.2f", total * 1e-6);
}

std::string ReadStartupLocation() {
  std::string text;
  if (!ReadWholeFile("startup.txt", text)) return std::string();
  // Up to the first zero byte, as a C string would read it.
  text.resize(std::min(text.size(), text.find('\0')));
  // An editor's final line break or blanks are no part of the name.
  const size_t end = text.find_last_not_of(" \t\r\n");
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}
