/*
 * Runs the game inside a test process on a clock that moves only when the test steps it. Start
 * prepares the player's folder and the log, then brings up the services in order and attaches the
 * game client; Step sets the new time and ticks one frame. Input goes in through playerinput, and
 * results come back from the sound recorder, the log and the pixel reads. The clock, the log and
 * the engine's singletons belong to the process, so two benches alive at once would disturb each
 * other. Stop takes the engine down before it removes the hooks and the folder.
 */
#include "support/cGameBench.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "devtools/CheatMode.h"
#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/ProgramEntry.h"
#include "foundation/SingletoneBase.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cFrameSync.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfile.h"
#include "frontend/cProfileManager.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "minigame/cMinigameBase.h"
#include "minigame/cMinigameFactory.h"
#include "minigame/MinigamesParentObject.h"
#include "movie/MovieTypes.h"
#include "particles/MagicEmitters.h"
#include "platform/GlDevice.h"
#include "platform/RenderDevice.h"
#include "resources/cResourceManager.h"
#include "scene/cGameCamera.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "frontend/cFormLoaderThread.h"
#include "location/cLocationForm.h"
#include "shell/FormsManager.h"
#include "shell/Game.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"
#include "shell/GameStartup.h"
#include "shell/SceneObjectTypes.h"
#include "shell/PlayerInput.h"
#include "shell/cBuildInfo.h"
#include "support/cClickToWinMinigame.h"
#include "shell/cEditionFlags.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "support/GraphicsTestSupport.h"
#include "support/OpenAlTestSupport.h"
#include "support/TestFolders.h"

namespace testsupport {

namespace {

// The menu a location test enters from: an empty form that answers the
// screen manager with nothing.
struct BlankMainMenu : cGameForm, cMainMenuBase {
  using cGameForm::cGameForm;
};

// What the clock reads at game time 0: after 30 frames of 1/60 s it reads 1000.5.
constexpr double kBenchClockStart = 1000.0;
constexpr int kBenchWidth = 1024, kBenchHeight = 768;

// Atomic, so that a thread other than the stepping one can read the clock during a store.
std::atomic<double>& BenchNow() {
  static std::atomic<double> now{kBenchClockStart};
  return now;
}
// Stands still while a frame runs: two readings within one Tick give the same time.
double BenchClock() { return BenchNow().load(); }

// Every log line of the run; the sound thread logs too.
struct sBenchLog {
  // Guards both fields below; every access takes it.
  std::mutex mutex;
  std::vector<std::string> lines;
  int errors = 0;
};
sBenchLog& BenchLog() {
  static sBenchLog log;
  return log;
}
// An error is kept as a line as well, so it counts in both LogCount and ErrorCount.
void BenchLogSink(int level, const char*, int, const char* message) {
  std::lock_guard<std::mutex> lock(BenchLog().mutex);
  BenchLog().lines.push_back(message);
  if (level >= llError) ++BenchLog().errors;
}

// The configuration as the game reads it: in the player's folder, named by
// the product id of the edition GameMain sets.
// False, as the game stops, when the player's folder is not private.
bool LoadBenchConfig() {
  // The order matters: the edition decides the product id, and the id has to be in the
  // configuration before Load uses it.
  GetEditionFlags()->Set(1);
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", GetProductId());
  return config->Load();
}

// Typed characters one by one: the UTF-8 sequences of the text.
std::vector<std::string> SplitBenchCharacters(const std::string& utf8) {
  std::vector<std::string> characters;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 1;
    // The lead byte tells the length: "é" is C3 A9, and C3 gives 2, so "aé" splits into "a" and
    // "é". A stray continuation byte (80 to BF) passes as a character of one byte, and substr cuts
    // a sequence that the text's end breaks off.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0) length = 4;
    else if (lead >= 0xE0) length = 3;
    else if (lead >= 0xC0) length = 2;
    characters.push_back(utf8.substr(i, length));
    i += length;
  }
  return characters;
}

}  // namespace

sBenchOptions GamePlayerOptions(std::initializer_list<const char*> fixtureFolders) {
  sBenchOptions options;
  options.profileCreator = &CreateGameProfile;
  for (const char* folder : fixtureFolders) options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/" + folder);
  return options;
}

// Records what the sound player is asked, with the bench's game time.
class cGameBench::cRecorder : public ISoundPlayerObserver {
 public:
  // Keeps a reference, not a copy, so each entry gets the time of the frame that asked for it; the
  // bench must outlive the recorder.
  explicit cRecorder(const double& time) : m_time(time) {}
  void OnSoundStart(const std::string& name, bool isMusic, bool loop, float volume) override {
    entries.push_back({true, name, isMusic ? "music" : "sound", loop, volume, m_time});
  }
  // A stop carries no loop flag or volume; the false and 0 only fill the entry.
  void OnSoundStop(const std::string& name, bool isMusic) override {
    entries.push_back({false, name, isMusic ? "music" : "sound", false, 0.0f, m_time});
  }
  std::vector<sSoundEntry> entries;

 private:
  const double& m_time;
};

cGameBench::cGameBench(sBenchOptions options) : m_options(std::move(options)) {
  if (m_options.folder.empty()) {
    m_options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
    // Remembered here because the folder is filled in now and no longer shows whether the test
    // chose it.
    m_mountWindowScenes = true;
  }
}

cGameBench::~cGameBench() { Stop(); }

// A bench that already ran StartManager may still be started: the prepared folder and the files in
// it are kept.
bool cGameBench::Start() {
  if (m_started) return true;
  if (!PreparePlayerFolder()) return false;
  m_started = true;
  // The last argument 0 keeps a driver already named in the environment. It has to be set before
  // the window is made, when SDL picks its driver.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string wave = m_options.realSound ? m_options.waveFile : std::string();
  // Another set-up of OpenAL in this process matters only to a test that wants real sound; a bench
  // without it carries on.
  if (!ConfigureOpenAl(wave) && m_options.realSound) {
    ADD_FAILURE() << "OpenAL was set up otherwise in this process; real sound needs a process of its own: declare MV_OWN_PROCESS_SUITE for its suite";
    return false;
  }
  // The factory and the screen below have to be in place before StartEngine makes the graphics
  // device.
  if (!m_options.pixels) cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
  if (m_options.screen.screenWidth > 0) {
    gfxtest::Screen() = m_options.screen;
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  }
  return StartEngine();
}

// A fresh start, the log captured, the player's folder as XDG_DATA_HOME
// before anything reads the configuration; once per bench.
bool cGameBench::PreparePlayerFolder() {
  if (m_prepared) return true;
  // Cheat mode set before the start (as "-dev" is) outlives the fresh start.
  const bool cheatMode = IsCheatMode();
  SingletoneBase::DestroyAll();
  SetCheatMode(cheatMode);
  {
    // The block gives the lock back before the sink is installed: BenchLogSink takes the same
    // mutex, and one thread cannot lock a std::mutex twice.
    std::lock_guard<std::mutex> lock(BenchLog().mutex);
    BenchLog().lines.clear();
    BenchLog().errors = 0;
  }
  SetLogSink(&BenchLogSink);
  m_home = testfolders::MakeProcessFolder("bench-home");
  if (m_home.empty()) {
    ADD_FAILURE() << "no folder for the player's files";
    return false;
  }
  m_prepared = true;
  // m_hadHome tells a variable that was unset from one set to an empty text, so Stop can restore
  // either.
  if (const char* old = getenv("XDG_DATA_HOME")) {
    m_hadHome = true;
    m_oldHome = old;
  }
  setenv("XDG_DATA_HOME", m_home.c_str(), 1);
  ForgetProfileFolders();
  // Off unless the test turned it on; every bench turns it off at its end.
  cProfileManager::SetCheatModeQuery(&IsCheatMode);
  return true;
}

// GameMain's start-up without the logger, the lock and the demo stand-ins.
bool cGameBench::StartEngine() {
  if (!LoadBenchConfig()) return false;
  // A new recorder for each engine start, so Sounds is empty again after RestartServices.
  m_recorder = std::make_unique<cRecorder>(m_time);
  cSoundPlayer::SetObserver(m_recorder.get());
  cWin32Application* app = GetWin32Application();
  app->SetClock(&BenchClock);
  // Game time is not reset by a restart: a bench restarted at 2 s goes on with the clock at 1002.
  BenchNow().store(kBenchClockStart + m_time);
  playerinput::ResetClicks();
  cAppStartParams params;
  params.singleInstance = false;
  if (!app->CreateMainWindow(params, GetProductId(), "Loading...")) {
    ADD_FAILURE() << "no window: " << platform::LastError();
    return false;
  }
  if (!CreateGameGraphics()) {
    ADD_FAILURE() << "no graphics device";
    return false;
  }
  GetInputManager()->Init(false);
  // The sound device is chosen when the manager is made.
  const bool counted = cFrameSync::IsCounted();
  // Counted mode is on just while the sound manager is made, which picks the loopback device; the
  // earlier setting then comes back for the rest of the engine.
  if (m_options.steppedSound) cFrameSync::SetCounted(true);
  cSoundManager* sound = GetSoundManager();
  cFrameSync::SetCounted(counted);
  m_mix.clear();
  if (m_options.steppedSound) {
    if (!sound->GetImpl().IsFrameStepped()) {
      ADD_FAILURE() << "no loopback sound device";
      return false;
    }
    // The sound manager writes into m_mix from now on, so it must be destroyed while the bench
    // still lives; StopEngine sees to that.
    sound->GetImpl().RecordMix(&m_mix);
  }
  GetResourceManager();
  RegisterSceneObjectTypes(GetSceneManager()->GetFactory());
  // As GameMain: before mounting, so movies and subtitles register.
  RegisterMovieTypes("movie_shader", m_options.movieWorker);
  InitMagicEmitters();
  MountGameFolders(m_options.folder + "/");
  if (m_mountWindowScenes) GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/frontend");
  // Extra folders come last, in the order the options list them.
  for (const std::string& folder : m_options.extraFolders) GetResourceManager()->AddFile(folder);
  StartGameEngine();
  // Seeded after the engine's start, so numbers drawn during start-up do not shift the sequence,
  // and before the Game is made, so whatever it draws is repeatable.
  SeedRandom(m_options.seed);
  m_game = std::make_unique<Game>();
  // The bench keeps ownership of the game; StopEngine detaches it before freeing it.
  app->Attach(m_game.get());
  return true;
}

// Every service and the window go; the player's folder stays.
void cGameBench::StopEngine() {
  // Existing() does not make an application just to detach from it; a bench that ran only the
  // profile manager may have none.
  if (cWin32Application* app = cWin32Application::Existing()) {
    app->Detach();
    app->SetClock(nullptr);
  }
  // The game goes while the services it may use in its destructor are still there.
  m_game.reset();
  SingletoneBase::DestroyAll();
  // Only after DestroyAll: stops asked for while the services go down still need a live recorder,
  // which is freed next.
  cSoundPlayer::SetObserver(nullptr);
  m_recorder.reset();
  platform::FlushEvents();
  ResetLanguage();
  ForgetProfileFolders();
  // The frame count survives a restart, so without this a read before the next Step would return
  // the old device's picture as current. No frame count is ever -1.
  m_frameRead = m_windowRead = -1;
}

void cGameBench::Stop() {
  // Keyed to m_prepared rather than m_started, so a bench used for profiles alone is cleaned up
  // too, and a second call does nothing.
  if (!m_prepared) return;
  m_prepared = false;
  m_started = false;
  StopEngine();
  cFormLoaderThread::SetBuildOnCallingThread(false);
  cDirectXGraphics::SetDeviceFactory(nullptr);
  cDirectXGraphics::SetDisplayInfoSource(nullptr);
  SetSafeWriteHook(nullptr);
  cProfileManager::SetCheatModeQuery(nullptr);
  SetCheatMode(false);
  SetLogSink(nullptr);
  if (m_hadHome)
    setenv("XDG_DATA_HOME", m_oldHome.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  // The folder goes last, when no service is left to write to it. Errors are ignored;
  // MakeProcessFolder has also listed it for removal at the process's end.
  std::error_code ignored;
  std::filesystem::remove_all(m_home, ignored);
}

// Works on a started engine or alone. Alone, it reads the configuration and mounts the extra
// folders itself, which StartEngine has otherwise done.
cProfileManager* cGameBench::StartManager(uint32_t gameId, uint32_t dataVersion) {
  if (!PreparePlayerFolder()) return nullptr;
  // The game mounts its folders before it reads the profiles.
  if (!m_started) {
    if (!LoadBenchConfig()) return nullptr;
    for (const std::string& folder : m_options.extraFolders) GetResourceManager()->AddFile(folder);
  }
  // Save slots lie in the working folder, taken once: the player's folder
  // here, without moving the rest of the test there.
  PushCurrentDirectory(m_home);
  GetSaveSlotFolder();
  PopCurrentDirectory();
  // A copy, since Init is given the creator by move and m_options must still have it for the next
  // RestartManager.
  auto creator = m_options.profileCreator;
  if (!creator) creator = [] { return std::make_unique<TestProfile>(); };
  cSharedProfileData* shared = m_options.sharedData ? m_options.sharedData : m_shared.get();
  cProfileManager* manager = GetProfileManager();
  manager->Init(std::move(creator), shared, gameId, dataVersion);
  return manager;
}

// The player's folder and the captured log stay, so LogCount goes on counting across a restart.
// The shared data is overwritten in place, which keeps references from SharedData valid.
bool cGameBench::RestartServices() {
  if (!m_prepared) return false;
  *m_shared = RecordingSharedData();
  if (!m_started) {
    const bool cheatMode = IsCheatMode();
    SingletoneBase::DestroyAll();
    SetCheatMode(cheatMode);
    ForgetProfileFolders();
    return LoadBenchConfig();
  }
  StopEngine();
  return StartEngine();
}

cProfileManager* cGameBench::RestartManager(uint32_t gameId, uint32_t dataVersion) {
  return RestartServices() ? StartManager(gameId, dataVersion) : nullptr;
}

// Needs StartManager first. Selection is tried only when the creation worked.
cProfile* cGameBench::CreatePlayer(const std::u16string& name) {
  cProfileManager* manager = GetProfileManager();
  if (!manager->CreateProfile(name) || !manager->SelectProfile(name)) return nullptr;
  return manager->GetCurrent();
}

cGameProfile* cGameBench::StartGamePlayer(const std::u16string& name) {
  if (!StartManager() || !CreatePlayer(name)) return nullptr;
  return GetCurrentGameProfile();
}

bool cGameBench::SaveProfiles() {
  cProfileManager* manager = GetProfileManager();
  cProfile* current = manager->GetCurrent();
  // Having no current profile counts as saved. The index is written even when the profile's own
  // save failed, because SaveIndex stands first in the && below.
  const bool saved = !current || current->Save();
  return manager->SaveIndex() && saved;
}

cProfile* cGameBench::CurrentProfile() const {
  cProfileManager* manager = cProfileManager::Existing();
  return manager ? manager->GetCurrent() : nullptr;
}

// Null when there is no current profile and also when `profileCreator` makes another type.
TestProfile* cGameBench::CurrentTestProfile() const { return dynamic_cast<TestProfile*>(CurrentProfile()); }

std::string cGameBench::ProfileFolder() const { return GetProfileEngineFolder(); }

cLocationForm* cGameBench::EnterLocation(const std::string& name) {
  // A player is made only when there is none at all; a current profile of another type is left
  // alone and fails the check below.
  if (!GetCurrentGameProfile() && !cProfileManager::GetCurrentProfile()) {
    StartManager();
    CreatePlayer(u"Bench");
  }
  if (!GetCurrentGameProfile()) {
    ADD_FAILURE() << "EnterLocation needs a game profile (sBenchOptions::profileCreator = &CreateGameProfile)";
    return nullptr;
  }
  // The location is then built inside the frames stepped below instead of on a loader thread, so
  // the wait does not depend on thread timing. Stop switches it off again.
  cFormLoaderThread::SetBuildOnCallingThread(true);
  FormsManager* forms = GetFormsManager();
  // Without a parent for the forms, the screens have not been set up yet; a later EnterLocation
  // skips this and goes straight to StartGame.
  if (!forms->GetFormsParent()) {
    forms->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<BlankMainMenu>());
    // The loop's condition does the work: it preloads until PreloadStep reports true, ten calls at
    // most.
    for (int step = 0; step < 10 && !forms->PreloadStep(); ++step) {
    }
    forms->ShowMainMenu();
    Step();
  }
  forms->StartGame(name);
  // 120 frames of 1/60 s are two seconds of game time.
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    GameMainForm* screen = GetGameMainForm();
    cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr;
    // The name is compared as well, since the current location may still be the one being left.
    if (screen && screen->GetPhase() == 0 && location && location->GetName() == name) return location;
  }
  ADD_FAILURE() << "location \"" << name << "\" did not come up";
  return nullptr;
}

cGameObject* cGameBench::LoadScene(const std::string& name, cGameObject* parent) {
  cSceneResource* resource = cSceneResource::Find(name);
  if (!resource) {
    ADD_FAILURE() << "no scene \"" << name << "\"";
    return nullptr;
  }
  cSceneManager* scene = GetSceneManager();
  cGameObject* root = scene->CreateObject(resource->GetRootNode(), parent ? parent : scene->GetDefaultCamera());
  // Gives back the reference that Find took; the built objects are all the caller receives.
  cResourceManager::ReleaseResource(resource);
  return root;
}

cMinigameBase* cGameBench::StartMinigame(const std::string& id) {
  GameMainForm* game = GetGameMainForm();
  cObjectsManagerBase* objects = game ? game->GetGameObjectsManager() : nullptr;
  // Taken both without a game screen and when the screen has no objects manager.
  if (!objects) return StartMinigameUnderCamera(id);
  cMinigameBase* minigame = objects->GetMinigame(id);
  if (minigame) minigame->Show();
  return minigame;
}

cMinigameBase* cGameBench::StartClickToWinMinigame(const std::string& scene) {
  GameMainForm* game = GetGameMainForm();
  cObjectsManagerBase* objects = game ? game->GetGameObjectsManager() : nullptr;
  cGameObject* parent = objects ? objects->GetMinigamesParent() : nullptr;
  auto* minigame = new cClickToWinMinigame(scene, parent ? parent : GetSceneManager()->GetDefaultCamera());
  // Under the minigames' parent the transform stays as built; only one placed under the camera is
  // moved.
  if (!parent) {
    // Where the "-minigame" switch puts one.
    cMatrix4 world;
    world.SetTranslation(0.0f, 0.0f, -500.0f);
    minigame->GetTransform().SetWorldMatrix(world);
  }
  minigame->Show();
  return minigame;
}

cGameObject* cGameBench::Find(const std::string& name) const {
  cGameObject* root = GetSceneManager()->GetRoot();
  if (!root) return nullptr;
  const size_t slash = name.find('/');
  if (slash == std::string::npos) return root->FindChildRecursive(name);
  // Only the first match is followed: if it lacks the rest of the path the result is null, even
  // where a second object of that name has it.
  cGameObject* first = root->FindChildRecursive(name.substr(0, slash));
  return first ? first->FindChildByPath(name.substr(slash + 1)) : nullptr;
}

cSceneManager* cGameBench::Scene() const { return GetSceneManager(); }
cInputManager* cGameBench::Input() const { return GetInputManager(); }
cSoundPlayer* cGameBench::Sound() const { return GetSoundPlayer(); }

void cGameBench::Step(double dt) {
  if (!m_started) return;
  m_time += dt;
  // Stored before Tick, so the frame and any sound it starts already carry the new time.
  BenchNow().store(kBenchClockStart + m_time);
  GetWin32Application()->Tick(0);
  ++m_frames;
  // The recording device keeps every call; a long run needs only the last frame's.
  if (!m_options.pixels && gfxtest::Recorder()) gfxtest::Recorder()->ClearCalls();
  if (m_paced) {
    // Due times count from the moment pacing was set, not from the frame before: set at wall time
    // 50 with game time 2, the frame at 2.5 is due at 50.5. A late frame does not wait, and the
    // following ones catch up.
    const auto due = std::chrono::duration<double>(m_paceWall + (m_time - m_paceGame));
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(due)));
  }
}

void cGameBench::Run(double seconds, double dt) {
  const double start = m_time;
  // Rounds to whole frames, at least one; dt must be above zero. Run(0.1, 0.03) gives 3.33, so 3
  // frames, ending at 0.03, 0.06 and 0.1: the last one takes up the difference.
  const long count = std::max(1L, std::lround(seconds / dt));
  for (long i = 1; i <= count; ++i) {
    // Each frame's time from the start, so no rounding piles up.
    const double target = i == count ? start + seconds : start + double(i) * dt;
    Step(target - m_time);
  }
}

// Each call takes a new starting point, so time spent before it is not made up for. The wall time
// is from steady_clock, the clock Step sleeps on.
void cGameBench::SetPaced(bool paced) {
  m_paced = paced;
  m_paceWall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  m_paceGame = m_time;
}

void cGameBench::MoveMouse(int x, int y) { playerinput::MoveMouse(x, y); }
void cGameBench::MoveWindowMouse(int x, int y) { playerinput::MoveWindowMouse(x, y); }
void cGameBench::Press() { playerinput::MouseButton(playerinput::kLeftButton, true); }
void cGameBench::Release() { playerinput::MouseButton(playerinput::kLeftButton, false); }

// The frame between press and release lets the game see the button down; the pointer moves first,
// so the press lands at the new place.
void cGameBench::Click(int x, int y) {
  MoveMouse(x, y);
  Press();
  Step();
  Release();
  Step();
}

void cGameBench::RightClick(int x, int y) {
  MoveMouse(x, y);
  playerinput::MouseButton(playerinput::kRightButton, true);
  Step();
  playerinput::MouseButton(playerinput::kRightButton, false);
  Step();
}

void cGameBench::KeyDown(int scanCode) { playerinput::Key(scanCode, true); }
void cGameBench::KeyUp(int scanCode) { playerinput::Key(scanCode, false); }

void cGameBench::Tap(int scanCode) {
  KeyDown(scanCode);
  Step();
  KeyUp(scanCode);
  Step();
}

// Two frames for each character: "abc" takes six, a tenth of a second of game time.
void cGameBench::Type(const std::string& utf8) {
  for (const std::string& character : SplitBenchCharacters(utf8)) {
    playerinput::Text(character);
    Step();
    // A frame without a key between characters, as keys typed apart give.
    Step();
  }
}

sScreenPoint cGameBench::ScreenPointOf(const std::string& name) const {
  cGameObject* object = Find(name);
  if (!object) {
    ADD_FAILURE() << "no object \"" << name << "\"";
    return {-1, -1};
  }
  return ScreenPointOf(object);
}

sScreenPoint cGameBench::ScreenPointOf(cGameObject* object) const {
  cTransform& transform = object->GetTransform();
  // The object may have moved since its bounds were last worked out.
  transform.UpdateWorldBounds();
  const cBox3& box = transform.m_worldBounds;
  // An object with empty bounds is aimed at by its position instead.
  cVector3 centre = box.IsEmpty() ? transform.m_world.GetTranslation()
                                  : cVector3((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2,
                                             (box.min.z + box.max.z) / 2);
  return ScreenPointOfWorld(centre);
}

sScreenPoint cGameBench::ScreenPointOfWorld(const cVector3& centre) const {
  const cCameraView& view = GetSceneManager()->GetDefaultCamera()->GetView();
  // View first, then projection. The result runs from -1 to 1 across the picture, with y pointing
  // up.
  const cVector3 clip = cMatrix4::TransformCoord(centre, view.GetViewMatrix() * view.GetProjection());
  // Input speaks points of the game rectangle, whatever the window's size.
  int32_t rect[4] = {0, 0, kBenchWidth, kBenchHeight};
  if (const cDirectXGraphics* graphics = cDirectXGraphics::Existing()) std::copy_n(graphics->GetGameRect(), 4, rect);
  // The rectangle is left, top, right, bottom. With 0, 0, 1024, 768, a clip point (0.5, 0.5) gives
  // x = 1.5 * 1024 / 2 = 768 and y = 0.5 * 768 / 2 = 192; 1 - clip.y turns y to point down.
  const float x = float(rect[0]) + (clip.x + 1.0f) * float(rect[2] - rect[0]) / 2.0f;
  const float y = float(rect[1]) + (1.0f - clip.y) * float(rect[3] - rect[1]) / 2.0f;
  return {int(std::lround(x)), int(std::lround(y))};
}

// The empty list answers when there is no recorder. A reference taken before a restart must not be
// used after it, as the recorder is replaced.
const std::vector<sSoundEntry>& cGameBench::Sounds() const {
  static const std::vector<sSoundEntry> none;
  return m_recorder ? m_recorder->entries : none;
}

bool cGameBench::ReadFrame() {
  if (!m_options.pixels || !m_started) return false;
  // One read serves every Pixel call until the next Step. m_frameRead changes only after a
  // successful read, so a failed one is tried again.
  if (m_frameRead == m_frames) return true;
  platform::cRenderDevice* device = GetGraphics()->GetDevice();
  if (!device) return false;
  m_frameWidth = device->BackBufferWidth();
  m_frameHeight = device->BackBufferHeight();
  if (!device->ReadPixels(0, 0, 0, m_frameWidth, m_frameHeight, m_frame)) return false;
  m_frameRead = m_frames;
  return true;
}

bool cGameBench::ReadWindow() {
  if (!m_options.pixels || !m_started) return false;
  if (m_windowRead == m_frames) return true;
  // Only the OpenGL device can read the window's surface; the sizes are checked to be positive
  // before they become unsigned.
  auto* device = dynamic_cast<platform::cGlDevice*>(GetGraphics()->GetDevice());
  const platform::sRdPresentArea area = PresentArea();
  if (!device || area.surfaceWidth <= 0 || area.surfaceHeight <= 0 ||
      !device->ReadWindowPixels(0, 0, uint32_t(area.surfaceWidth), uint32_t(area.surfaceHeight), m_window))
    return false;
  m_windowRead = m_frames;
  return true;
}

namespace {
sRgb RgbAt(const std::vector<uint8_t>& bgra, uint32_t width, uint32_t height, int x, int y) {
  if (x < 0 || y < 0 || uint32_t(x) >= width || uint32_t(y) >= height) return {};
  // Four bytes a pixel, blue first: at width 1024, pixel (2, 1) starts at (1024 + 2) * 4 = 4104,
  // and its red is at 4106.
  const uint8_t* p = &bgra[(size_t(y) * width + size_t(x)) * 4];
  return {p[2], p[1], p[0]};
}
}  // namespace

sRgb cGameBench::Pixel(int x, int y) {
  if (!ReadFrame()) return {};
  return RgbAt(m_frame, m_frameWidth, m_frameHeight, x, y);
}

sRgb cGameBench::WindowPixel(int x, int y) {
  if (!ReadWindow()) return {};
  const platform::sRdPresentArea area = PresentArea();
  return RgbAt(m_window, uint32_t(area.surfaceWidth), uint32_t(area.surfaceHeight), x, y);
}

platform::sRdPresentArea cGameBench::PresentArea() const {
  cWin32Application* app = cWin32Application::Existing();
  return app ? app->GetScreenMap().present : platform::sRdPresentArea{};
}

bool cGameBench::SavePng(const std::string& path) {
  // The checks come first, so a bench that was not started never reaches for the graphics.
  return m_options.pixels && m_started && GetGraphics()->SaveGamePicture(path);
}

bool cGameBench::SetVideoMode(const platform::sDisplayInfo& screen, bool windowed, bool widescreen) {
  if (!m_started) return false;
  gfxtest::Screen() = screen;
  cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  cDirectXGraphics* graphics = GetGraphics();
  // Starts from the current settings, so only the window and widescreen choices change.
  cVideoSettings settings = graphics->GetSettings();
  settings.window = windowed;
  settings.widescreen = widescreen;
  // A reset draws no new frame by the bench's count, so the kept pictures have to be dropped by
  // hand.
  m_frameRead = m_windowRead = -1;
  return graphics->Reset(settings);
}

int cGameBench::LogCount(const std::string& line) const {
  std::lock_guard<std::mutex> lock(BenchLog().mutex);
  // Compares whole lines: "ok clicked" does not count "ok clicked twice".
  return int(std::count(BenchLog().lines.begin(), BenchLog().lines.end(), line));
}

// Returns a copy, since another thread may add lines once the lock is released.
std::vector<std::string> cGameBench::LogLines() const {
  std::lock_guard<std::mutex> lock(BenchLog().mutex);
  return BenchLog().lines;
}

int cGameBench::ErrorCount() const {
  std::lock_guard<std::mutex> lock(BenchLog().mutex);
  return BenchLog().errors;
}

}  // namespace testsupport
