/*
 * Advances a stack of state frames, in which a command equal to its own state marks the frame as
 * done.
 */
#include "scenario/cScriptThread.h"

#include "scenario/cStateDeclarationCmd.h"

cScriptThread::cScriptThread(cLocationForm* form, cStateDeclarationCmd* start) : m_form(form) {
  m_frames.push_back({start, start});
}

cCommand* cScriptThread::RunTopFrame() {
  cCommand* next = m_frames.back().command->RunFromThread();
  // A detached script has no logic to name the frame's state: the frame is done.
  return next ? next : m_frames.back().state;
}

void cScriptThread::Step() {
  cCommand* next = RunTopFrame();
  // When a called state's walk comes back to that state, its frame is popped and the caller runs
  // on. The bottom frame stays, so back() is always valid.
  while (m_frames.size() > 1 && next == m_frames.back().state) {
    m_frames.pop_back();
    next = RunTopFrame();
  }
  m_frames.back().command = next;
}

bool cScriptThread::IsAlive() const {
  return !(m_frames.size() == 1 && m_frames.front().command == m_frames.front().state);
}

void cScriptThread::StopFrames() {
  for (const ScriptFrame& frame : m_frames)
    if (frame.command != frame.state) frame.command->Stop();
}
