#pragma once
// A test driver that plays the game by its hints: it starts the game with a
// live timeline ("-input -") and the AutoPlayer link ("-autoplay PORT"),
// listens to what the game sends and answers, frame by frame, with input:
//   - the first "set_hint_coordinates" is the start menu's button, a later
//     one (after a "change_location") the hint button;
//   - "click" points are queued and clicked 12 frames apart; "wait T"
//     (milliseconds) puts T x 0.06 frames before the next click;
//   - after 45 quiet frames it asks for a hint: H (full charge in cheat
//     mode), then the hint button (the menu's button while no location has
//     been entered) 30 frames on; every second unanswered ask presses Enter
//     first (a message window or a line of dialog);
//   - the menu's button after a location is the end: Enter, 60 frames, the
//     shot, "close".
// Stuck (40 asks in a row unanswered, or the game's frame ceiling reached)
// fails, naming the frame, the location, the last point and the last five
// actions. Scene points are the location camera's: pixel (512 + x, 384 - y).
//
// The player only counts frames: the game says "@frame F sent S" before each
// frame, the player reads those S messages and then answers for frame F, so
// every run clicks on the same frames (cTestDriverPeer, shell/cInputTimeline.h).
// tools/autoplay (mv_autoplay, "scripts/play --autoplay") runs the same code.

#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "support/cTestDriverPeer.h"

namespace testsupport {

struct sAutoPlayOptions {
  std::string program;              // the game
  std::string folder;               // its working folder (the packs)
  std::vector<std::string> switches;  // besides "-dev -autoplay PORT -input -"
  std::vector<std::pair<std::string, std::string>> environment;  // set in the game's process
  std::string errorsPath;           // the game's standard error; empty: this process's
  std::string hintsPath;            // one line per message heard; empty: none
  std::string shotPath;             // the end's shot; empty: none
  FILE* echo = nullptr;             // each hints line, and each action ("  > "), also goes here
  std::string echoPrefix;           // before each echoed line, to tell it from the game's log
};

struct sAutoPlayResult {
  bool finished = false;  // reached the menu again and closed the game
  int exitStatus = -1;    // the game's wait status
  int lastFrame = -1;
  std::string failure;    // why not, when not finished
  std::vector<std::string> hints;  // the hints file's lines
};

class cHintAutoPlayer {
 public:
  static constexpr int kClickGap = 12;
  static constexpr int kQuietFrames = 45;
  static constexpr int kAskClickDelay = 30;
  static constexpr int kStuckAsks = 40;
  static constexpr int kEndShotDelay = 60;
  static constexpr int kEnterKey = 0x1C;
  static constexpr int kHintKey = 0x23;

  explicit cHintAutoPlayer(sAutoPlayOptions options);
  sAutoPlayResult Run();

  // Scene point (the location camera's view) to window pixel.
  static std::pair<int, int> ToPixel(double x, double y);

 private:
  struct sClick {
    int x = 0, y = 0;
    double delayFrames = 0;
    int heardFrame = 0;
  };

  bool Hear(const std::string& message, int frame);
  std::string Answer(int frame);
  void Act(int frame, const std::string& line, std::string& out);
  void Fail(int frame, const std::string& why);
  void Note(const std::string& line);

  sAutoPlayOptions m_options;
  cTestDriverPeer m_peer;
  sAutoPlayResult m_result;
  FILE* m_hintsFile = nullptr;

  bool m_haveMenu = false, m_haveButton = false, m_enteredLocation = false;
  std::pair<int, int> m_menu, m_button, m_lastPoint{-1, -1};
  std::string m_location = "menu";
  std::deque<sClick> m_clicks;
  double m_pendingDelay = 0;
  int m_lastClick = -1000;
  int m_lastActivity = 0;
  int m_askClickAt = -1;
  bool m_askOpen = false;
  int m_unanswered = 0;
  int m_endAt = -1;
  bool m_closed = false;
  std::deque<std::string> m_lastActions;
};

}  // namespace testsupport
