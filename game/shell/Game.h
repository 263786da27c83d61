#pragma once
// The application client: what the frame loop runs each pass (input, debug
// keys, scene, cursor, sound, screen fade, screens, statistics, in that
// order), the idle step, drawing and saving. It also owns the statistics
// overlay, the "pause_game" form shown while the window is inactive during
// play, the pending start location and the developer start switches (Run).

#include <memory>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/cApplication.h"
#include "foundation/cApplicationClient.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"
#include "shell/cInputTimeline.h"

class cStatsOverlay;

// Switches read anywhere on the command line, for headless runs and
// developers. They and their values leave the argument list (Rest) before
// Game::Run reads it.
struct sGameOptions {
  int frameLimit = 0;       // "-frames N": quit after N drawn frames (0 = run on)
  std::string shotPath;     // "-shot FILE": the last drawn frame as a PNG
  bool placeMouse = false;  // "-mouse X,Y": the pointer stands there every frame
  int mouseX = 0, mouseY = 0;
  bool developer = false;   // "-dev": cheat mode on from the start, silently
  bool showStats = false;   // "-stats": "-dev" with the overlay shown
  std::string inputPath;    // "-input FILE": a timeline of player input (cInputTimeline); "-" reads it live
  bool skipIntro = false;   // "-nointro": no logos, no intro movie (loading runs at once)
  int autoplayPort = 0;     // "-autoplay PORT": with "-dev", the test driver's link from the start
  std::vector<std::string> rest;  // every other argument, in its order

  static sGameOptions Parse(const char* commandLine);
};

// Shown while the window is inactive during play; modal while it shows.
class PauseGameForm : public cGameForm {
 public:
  using cGameForm::cGameForm;
  void Update(float dt) override;
  void SelectState(int state) override;
};

class Game : public cApplicationClient {
 public:
  using StartHandler = SharedPtr<cObjectHandler>;

  Game();
  explicit Game(const sGameOptions& options);
  // Player input read from "-input", fed at the start of its frames.
  Game(const sGameOptions& options, cInputTimeline timeline);
  ~Game() override;

  bool WantsFrames() override;
  bool Update(float dt) override;
  void OnIdle() override;
  void Render() override;
  // The current profile (not while a location switch is under way) and the
  // profile list.
  void Save() override;
  // The exit's saves: Save, then the configuration. "Saved on Exit" only
  // when every file was written; else one error line naming what was not.
  bool SaveOnExit();

  void OnActivate(bool active);
  // Starts the game at the pending location, else the profile's, else
  // "startup.txt"'s, else "location_1_1".
  void OnStartGame();
  // The developer switches (first argument only). True when a switch took
  // over the start; `outHandler` is set when the game is to start once the
  // start-up loading form completes.
  bool Run(const std::vector<std::string>& args, const StartHandler& startCallback, StartHandler& outHandler);

  // The F12 report of one resource type's loaded resources.
  static void DumpResourceList(const char* typeName);
  static void DumpSceneList() { DumpResourceList("gscene"); }
  static void DumpTextureList() { DumpResourceList("itexture"); }

  int GetFrameCount() const { return m_frameCount; }
  // A live timeline ("-input -") had a bad line: the run ended at once.
  bool HasInputFailed() const { return m_inputFailed; }
  bool IsStatsShown() const { return m_statsShown; }
  cStatsOverlay* GetStatsOverlay() const { return m_stats.get(); }
  PauseGameForm* GetPauseForm() const { return m_pauseForm; }
  const std::string& GetPendingLocation() const { return m_pendingLocation; }
  void SetPendingLocation(const std::string& location) { m_pendingLocation = location; }
  // The form a "-form" or "-movie" switch built, or null.
  cGameForm* GetSwitchForm() const { return m_switchForm; }

  // A counted run ("-frames"): from here on the application clock is the
  // frame clock (it moves only with the frames, from a fixed start) and
  // background work is awaited at frame boundaries (cFrameSync). Called
  // before the sound and the loaders are made; a Game with a frame limit
  // calls it itself when nothing did, and ends it when it goes.
  static void BeginCountedRun();
  static void EndCountedRun();

 private:
  // What could not be saved, "" when everything was.
  std::string SaveGameState();
  float UpdateDebugKeys(float dt);
  void ConnectAutoPlayer();
  void ReportModal();
  void StepFrameClock();
  // Whether frames that are not written out skip the back buffer.
  bool DiscardsUnwrittenFrames();
  bool WriteFrame(const std::string& path, int frame);
  StartHandler MakeStartHandler();
  void RunLocationSwitch(const std::vector<std::string>& args, StartHandler& outHandler);
  bool RunMinigameSwitch(const std::string& name);
  void RunFormSwitch(const std::vector<std::string>& args);
  void RunMovieSwitch(const std::string& name);
  void ShowUnderCamera(cGameForm* form);
  [[noreturn]] void RunLoadTest();

  sGameOptions m_options;
  cInputTimeline m_timeline;
  std::unique_ptr<cStatsOverlay> m_stats;
  bool m_statsShown = false;
  std::string m_pendingLocation;
  PauseGameForm* m_pauseForm = nullptr;
  cGameForm* m_switchForm = nullptr;
  int m_frameCount = 0;
  int m_drawnFrames = 0;
  int m_discardsUnwritten = -1;  // not yet asked
  bool m_ownsCountedRun = false;
  bool m_inputFailed = false;
};

// "startup.txt" of the working folder, read-only, its trailing blanks and
// line breaks cut; empty when missing.
std::string ReadStartupLocation();
