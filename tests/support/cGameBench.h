#pragma once
// The game test bench: the one way a test starts the game. It brings the
// engine up as GameMain does, on a game folder of tests/fixtures (or
// data/demo), and plays it as a player would, frame by frame.
//
//   cGameBench bench;                               // tests/fixtures/bench
//   ASSERT_TRUE(bench.Start());
//   ASSERT_NE(bench.LoadScene("bench"), nullptr);    // under the scene camera
//   bench.Click(bench.ScreenPointOf("ok"));
//   EXPECT_EQ(bench.LogCount("ok clicked"), 1);
//
// - Start: the player's folder is a fresh folder of the test process
//   (XDG_DATA_HOME), the window opens on SDL's offscreen driver, and the
//   folder is mounted through the real resource manager; "game_config" goes
//   through the real InitEngine. The message windows are built as the game
//   builds them, under "camera" from the first Step. The random source is seeded (1 unless the
//   options say otherwise).
// - Time: Step and Run tick whole frames through cApplication::Tick and the
//   game's own client (Game::Update, Game::Render), so the frame order is the
//   program's. The application clock is the bench's: game time is exact.
// - Input: pixels of the 1024 x 768 picture, DirectInput scan codes; each
//   call is a window event through cWin32Application::HandleEvent
//   (shell/PlayerInput.h), so pick ray, latches and double clicks are real.
//   Input takes effect in the next frame, as with a real mouse.
// - Sound: every start and stop asked of cSoundPlayer is recorded (Sounds).
//   By default OpenAL has no device; with `realSound` it writes the mix to
//   `waveFile` (OpenAL Soft's wave writer) and SetPaced keeps frames in step
//   with the wall clock, as that writer mixes in real time. With
//   `steppedSound` the device is the loopback one of a counted run instead:
//   each frame mixes up to its game time and Mix keeps the samples, so play
//   positions and the mix follow the frames on any machine (no pacing).
// - Pixels: with `pixels` the device is the offscreen OpenGL one and Pixel
//   reads the last drawn frame; otherwise frames go to a recording device.
// - Log: every line of the run is kept (LogHas, LogCount, ErrorCount).
// - Profiles (StartManager), with or without Start: the profile manager as
//   the game makes it, in the player's folder: profiles in the engine folder
//   the configuration names (inside XDG_DATA_HOME), save slots in the
//   player's folder's "SaveSlots". A profile test without Start gets only the
//   folder, the configuration and the log. Cheat mode is the game's flag
//   (SetCheatMode), off at first.
// - The destructor destroys every singleton and the window, so the next
//   bench in the process starts from the same state; leaks show under ASan.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/RenderDevice.h"
#include "support/RecordingSharedData.h"
#include "foundation/cVector3.h"
#include "support/TestProfile.h"

class Game;
class cMinigameBase;
class cProfile;
class cProfileManager;
class cSharedProfileData;
class cGameObject;
class cGameProfile;
class cLocationForm;
class cInputManager;
class cSceneManager;
class cSoundPlayer;

namespace testsupport {

struct sBenchOptions {
  std::string folder;      // the game folder; empty: tests/fixtures/bench
  // Resource folders mounted after the game folder's own (with the default
  // folder, after tests/fixtures/frontend: the message windows' scenes);
  // without Start, StartManager mounts them alone.
  std::vector<std::string> extraFolders;
  bool pixels = false;     // the offscreen OpenGL device, for Pixel and SavePng
  bool realSound = false;  // OpenAL through the wave writer into waveFile
  std::string waveFile;
  bool steppedSound = false;  // the loopback device, mixed by the frames (Mix)
  uint32_t seed = 1;       // the engine's random source
  // What the profile manager makes for a player; empty: a TestProfile.
  std::function<std::unique_ptr<cProfile>()> profileCreator;
  // The data shared by all players, not owned; null: the bench's own
  // RecordingSharedData (SharedData).
  cSharedProfileData* sharedData = nullptr;
  // Movies decode on the job worker as in the game; without it every frame
  // decodes when it is shown, so movie time and pictures follow game time
  // exactly.
  bool movieWorker = true;
  // The screen the graphics device sees (size and work area) in place of the
  // display's own; a zero size keeps the display's.
  platform::sDisplayInfo screen;
};

// Options for a run as the game's own player (`profileCreator` is
// CreateGameProfile) with these folders of tests/fixtures mounted after the
// game folder's, e.g. {"location/data"}.
sBenchOptions GamePlayerOptions(std::initializer_list<const char*> fixtureFolders = {});

struct sScreenPoint {
  int x = 0, y = 0;
};

struct sRgb {
  int r = 0, g = 0, b = 0;
};

// One start or stop asked of the sound player.
struct sSoundEntry {
  bool start = true;
  std::string name;   // empty for "the current music"
  std::string group;  // "music" or "sound"
  bool loop = false;
  float volume = 1.0f;
  double time = 0;    // game seconds since Start
};

class cGameBench {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit cGameBench(sBenchOptions options = sBenchOptions());
  ~cGameBench();
  cGameBench(const cGameBench&) = delete;
  cGameBench& operator=(const cGameBench&) = delete;

  // False (with the reason in the test's output) when the game cannot start.
  bool Start();
  // The named scene resource built under the parent (null: the scene
  // manager's default camera).
  cGameObject* LoadScene(const std::string& name, cGameObject* parent = nullptr);
  // The minigame of that id, shown: through the game screen's objects
  // manager when a game screen exists, else as the "-minigame" switch starts
  // one (under "camera", 500 in front of it). Null for an unknown id.
  cMinigameBase* StartMinigame(const std::string& id);
  // A minigame with no rules (a click while it works wins) on the named scene,
  // shown: under the game screen objects manager's minigames' parent, else
  // under "camera", 500 in front of it.
  cMinigameBase* StartClickToWinMinigame(const std::string& scene);
  // The named location (scene and script from the mounted folders) built by
  // the real location form under the in-game screen, entered from a plain
  // main menu, with the current player (made when there is none; set
  // `profileCreator` to `CreateGameProfile`). Game screen members are the
  // installed creators' (none by default). Null, with a test failure, when
  // it does not come up within 120 frames.
  cLocationForm* EnterLocation(const std::string& name);
  // The first object of that name anywhere in the scene tree; "a/b/c" is the
  // path "b/c" below the first "a".
  cGameObject* Find(const std::string& name) const;

  cSceneManager* Scene() const;
  // The game's client that the frames run (null before Start).
  Game* GetGame() const { return m_game.get(); }
  cInputManager* Input() const;
  cSoundPlayer* Sound() const;

  // Whole frames: dt seconds each; Run ends exactly `seconds` later.
  void Step(double dt = kFrame);
  void Run(double seconds, double dt = kFrame);
  double Time() const { return m_time; }
  int Frames() const { return m_frames; }
  // Frames wait for the wall clock to reach their game time.
  void SetPaced(bool paced);

  void MoveMouse(int x, int y);
  void MoveMouse(sScreenPoint p) { MoveMouse(p.x, p.y); }
  // The pointer to a pixel of the window, as the system reports a real move.
  void MoveWindowMouse(int x, int y);
  void Press();
  void Release();
  // Press in one frame, release in the next (two frames).
  void Click(int x, int y);
  void Click(sScreenPoint p) { Click(p.x, p.y); }
  void RightClick(int x, int y);
  void RightClick(sScreenPoint p) { RightClick(p.x, p.y); }
  void KeyDown(int scanCode);
  void KeyUp(int scanCode);
  // Down in one frame, up in the next (two frames).
  void Tap(int scanCode);
  // Each character typed in a frame of its own, then a frame without input.
  void Type(const std::string& utf8);
  // The centre of the object's bounds through the scene camera; (-1, -1)
  // when there is no such object.
  sScreenPoint ScreenPointOf(const std::string& name) const;
  sScreenPoint ScreenPointOf(cGameObject* object) const;
  // A point of the world projected through the scene camera.
  sScreenPoint ScreenPointOfWorld(const cVector3& point) const;

  const std::vector<sSoundEntry>& Sounds() const;
  // With `steppedSound`: every sample frame mixed since the first frame
  // (interleaved stereo, 16 bits, 44100 Hz).
  const std::vector<int16_t>& Mix() const { return m_mix; }

  // The last drawn frame (needs `pixels`), in pixels of the back buffer
  // (1024 x 768 unless a video mode says otherwise); black outside it or
  // without pixels.
  sRgb Pixel(int x, int y);
  // The game picture of the last drawn frame as the game's own shots write
  // it (the game viewport scaled to 1024 x 768), as a PNG file.
  bool SavePng(const std::string& path);
  // What the window shows, in pixels of its surface (needs `pixels`).
  sRgb WindowPixel(int x, int y);
  // Where the last present put the frame in the window.
  platform::sRdPresentArea PresentArea() const;
  // Another video mode on a screen of this size and work area (the device
  // then sees it), applied as the options window applies one: the device is
  // reset with the settings. False when the reset fails.
  bool SetVideoMode(const platform::sDisplayInfo& screen, bool windowed, bool widescreen);

  bool LogHas(const std::string& line) const { return LogCount(line) > 0; }
  int LogCount(const std::string& line) const;
  std::vector<std::string> LogLines() const;
  // Lines logged as errors or worse.
  int ErrorCount() const;

  // The manager initialised as the game does it (game id, data version) on
  // the files in the player's folder; its current profile is the one they
  // name. Without Start, the extra folders are mounted first, as the game
  // mounts its own before it reads the profiles. Null when the folder cannot
  // be made or is not private (the game stops there).
  cProfileManager* StartManager(uint32_t gameId = 30, uint32_t dataVersion = 1);
  // Everything but the player's files goes and comes back: a started game
  // starts again on them (sounds and the device's calls start over), the
  // configuration is read anew, the bench's shared data is fresh. False
  // where the game would stop (a per-user folder that is not private).
  bool RestartServices();
  // A fresh manager reads the files: RestartServices, then StartManager.
  cProfileManager* RestartManager(uint32_t gameId = 30, uint32_t dataVersion = 1);
  // A new player, created and selected; null when the name is taken.
  cProfile* CreatePlayer(const std::u16string& name);
  // StartManager, then a new current player as the game's own profile:
  // null unless every step worked and `profileCreator` is CreateGameProfile.
  cGameProfile* StartGamePlayer(const std::u16string& name = u"Anna");
  // The current profile through its real file, then "profiles.data".
  bool SaveProfiles();
  cProfile* CurrentProfile() const;
  // The current profile as the default creator makes it.
  TestProfile* CurrentTestProfile() const;
  // The bench's shared data; it stays at one address.
  RecordingSharedData& SharedData() { return *m_shared; }
  // The engine folder, with a trailing "/".
  std::string ProfileFolder() const;
  // The per-process player's folder (XDG_DATA_HOME); empty before one exists.
  const std::string& PlayerFolder() const { return m_home; }

 private:
  class cRecorder;

  bool PreparePlayerFolder();
  bool StartEngine();
  void StopEngine();
  bool ReadFrame();
  bool ReadWindow();
  void Stop();

  sBenchOptions m_options;
  std::unique_ptr<Game> m_game;
  std::unique_ptr<cRecorder> m_recorder;
  std::string m_home;
  std::string m_oldHome;
  bool m_hadHome = false;
  bool m_mountWindowScenes = false;  // the default folder: tests/fixtures/frontend too
  bool m_prepared = false;  // the player's folder, the log and cheat mode
  bool m_started = false;
  std::unique_ptr<RecordingSharedData> m_shared = std::make_unique<RecordingSharedData>();
  double m_time = 0;
  int m_frames = 0;
  bool m_paced = false;
  double m_paceWall = 0, m_paceGame = 0;
  std::vector<uint8_t> m_frame;  // BGRA rows, top first
  uint32_t m_frameWidth = 0, m_frameHeight = 0;
  std::vector<uint8_t> m_window;  // the same, of the window's surface
  int m_windowRead = -1;
  std::vector<int16_t> m_mix;
  int m_frameRead = -1;
};

}  // namespace testsupport
