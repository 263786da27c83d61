#pragma once
// The application client: what the frame loop runs each pass. It grows with
// the engine: input, scene, cursor, sound and screens, in the frame's order.

#include <memory>
#include <string>
#include <vector>

#include "foundation/cApplicationClient.h"
#include "shell/cInputTimeline.h"

class cStatsOverlay;

// Switches of the stand-in game loop, read from the command line.
struct sGameOptions {
  int frameLimit = 0;       // "-frames N": quit after N drawn frames (0 = run on)
  std::string shotPath;     // "-shot FILE": the last drawn frame as a PNG
  bool placeMouse = false;  // "-mouse X,Y": the pointer stands there every frame
  int mouseX = 0, mouseY = 0;
  bool developer = false;   // "-dev": F1 switches the statistics overlay
  bool showStats = false;   // "-stats": the overlay is on from the start
  std::string inputPath;    // "-input FILE": a timeline of player input (cInputTimeline)
  bool skipIntro = false;   // "-nointro": the menu without the intro movie first
  std::string minigameId;   // "-minigame ID": that minigame over the start screen
  std::string startLocation;  // "-location NAME": straight into that location (no intro)
  std::vector<std::string> startItems;  // "-inv A,B": held (one each) on entering "-location"

  // Unknown arguments are left to the other readers of the command line.
  static sGameOptions Parse(const char* commandLine);
};

class Game : public cApplicationClient {
 public:
  Game();
  explicit Game(const sGameOptions& options);
  // Player input read from "-input", fed at the start of its frames.
  Game(const sGameOptions& options, cInputTimeline timeline);
  ~Game() override;

  bool WantsFrames() override { return true; }
  bool Update(float dt) override;
  void OnIdle() override;
  void Render() override;
  void Save() override;

  int GetFrameCount() const { return m_frameCount; }
  bool IsStatsShown() const { return m_statsShown; }

 private:
  void UpdateDeveloperKeys(float dt);
  void DrawStats();
  void FinishHeadlessRun();
  void WriteShots();
  bool WriteFrame(const std::string& path);

  sGameOptions m_options;
  cInputTimeline m_timeline;
  std::unique_ptr<cStatsOverlay> m_stats;
  bool m_statsShown = false;
  int m_frameCount = 0;
  int m_drawnFrames = 0;
};
