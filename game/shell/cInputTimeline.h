#pragma once
// A scripted run of the game ("-input FILE"): what a player does, frame by
// frame, read from lines "<frame> <verb> <arguments>". Frames count from 0;
// they may repeat but never go back. "#" starts a comment; blank lines are
// skipped. Verbs:
//   move X Y        the pointer to (X, Y), pixels of the 1024 x 768 picture
//   down, up        the left button; rdown, rup the right one
//   click X Y       move, then down in that frame and up in the next
//   key CODE        a key (DirectInput scan code 1..255, decimal or 0x..)
//                   down in that frame and up in the next
//   keydown CODE, keyup CODE
//   text UTF-8      typed text: the rest of the line
//   shot FILE       that frame, once drawn, as a PNG
//   close           the window's close request (the game saves and ends)
// The events go through cWin32Application::HandleEvent (shell/PlayerInput.h).
//
// Live ("-input -"): before each frame F the game writes "@frame F sent S"
// (S: messages sent to the test driver so far) and reads lines of the same
// grammar, for frames not before F, up to a line "go" (each answer's frames
// again never go back). The driver answers
// only after it has read those S messages, so its input lands on the same
// frames every run. At the end of the input the run goes on by itself.

#include <iosfwd>
#include <string>
#include <vector>

class cInputTimeline {
 public:
  // Reads and checks the whole file. False, with one error line
  // ("file:line: what") logged, when anything is wrong.
  bool Load(const std::string& path);
  // The same for text in memory; `fileName` names it in the error.
  bool Parse(const std::string& text, const std::string& fileName);
  // The last error line, "" after a success.
  const std::string& GetError() const { return m_error; }

  // Reads the rest of the timeline while the game runs, "stdin" in errors.
  void BeginLive(std::istream& in, std::ostream& out);
  bool IsLive() const { return m_in != nullptr; }
  // Before frame `frame` of a live timeline: says the frame and the driver
  // messages sent so far, then takes lines up to "go". False, with the
  // error line kept (GetError), for a bad line; true once the input ended.
  bool Exchange(int frame, int sent);

  // Sends the events of the frame, once; frames must be fed in order.
  void Feed(int frame);
  // The "shot" files of the frame.
  std::vector<std::string> ShotsOf(int frame) const;
  bool IsEmpty() const { return m_steps.empty(); }

 private:
  enum class eAction { Move, Button, Key, Text, Shot, Close };
  struct sStep {
    int frame = 0;
    eAction action = eAction::Move;
    int a = 0, b = 0;  // x and y, button and down, scan code and down
    bool down = false;
    std::string text;  // typed text or shot file
  };

  bool ParseLine(const std::string& line, std::vector<sStep>& out);
  bool Fail(const std::string& what);

  std::vector<sStep> m_steps;
  size_t m_next = 0;
  std::string m_fileName;
  int m_lineNumber = 0;
  int m_lastFrame = 0;
  int m_firstFrame = 0;  // live: the running frame, the earliest a line may name
  std::string m_error;
  std::istream* m_in = nullptr;
  std::ostream* m_out = nullptr;
};
