#pragma once
// One cooperative script thread: a call stack of frames, each a state and
// the command its walk continues at. The waiting itself lives in the
// commands' flags; a thread only keeps where to pick up.

#include <deque>

class cCommand;
class cLocationForm;
class cStateDeclarationCmd;

struct ScriptFrame {
  cStateDeclarationCmd* state = nullptr;
  // Equal to `state` when the frame is done.
  cCommand* command = nullptr;
};

class cScriptThread {
 public:
  // One frame on the start state, at its root.
  cScriptThread(cLocationForm* form, cStateDeclarationCmd* start);

  // Runs the top frame; a called state that ends returns into its caller
  // within the same step.
  void Step();
  // False exactly when the one frame left is done.
  bool IsAlive() const;
  // Stops the command of every frame that is not done (its flags and its
  // ancestors' are cleared).
  void StopFrames();
  cLocationForm* GetForm() const { return m_form; }

  std::deque<ScriptFrame> m_frames;
  // The "thread" command that names this thread, or null.
  cCommand* m_threadCommand = nullptr;
  // Killed or stopped; the manager drops it after the step in progress.
  bool m_finished = false;

 private:
  cCommand* RunTopFrame();

  cLocationForm* m_form;
};
