#pragma once
// Runs the script of one location form. Every frame it steps the threads
// that wait (older first) and starts one new thread on the current state, so
// a state works as a set of rules tried each frame while waiting branches
// are skipped through their commands' flags. Main thread only, except that
// LoadScript and LoadThreads may run on the screen loader thread while the
// first location is built.

#include <list>
#include <string>

#include "scenario/cScriptThread.h"

class cScenarioScript;
class cStream;

class cScenarioManager {
 public:
  explicit cScenarioManager(cLocationForm* form);
  virtual ~cScenarioManager();
  cScenarioManager(const cScenarioManager&) = delete;
  cScenarioManager& operator=(const cScenarioManager&) = delete;

  // The script named like the form, attached to it; true only when it has
  // states, a name and "startup" (it stays attached otherwise).
  bool LoadScript();
  void Update();
  // Runs "on_run" once, at once; none of its commands may wait.
  void RunOnRun();
  void RunStateNow(const std::string& name);
  // Clears every flag, makes the state current and drops every thread, then
  // updates once.
  void Restart(const std::string& name);
  // Makes the state current; a state the script lacks stops every thread.
  void SetState(const std::string& name);
  cStateDeclarationCmd* FindState(const std::string& name) const;
  void OnLocationLeave();
  // Stops every thread but the one stepping.
  void StopOtherThreads();
  void KillThreads(const std::string& name);
  bool IsThreadRunning(const std::string& name) const;
  // The script state into the location's record, then the threads into the
  // stream.
  virtual void SaveThreads(cStream& stream);
  // Rebuilds the saved threads; false (one error line, no thread added) for
  // an empty stream or one that does not fit the script.
  virtual bool LoadThreads(cStream& stream);

  // Set when a location switch is requested: no further thread runs in this
  // update; cleared when the update returns.
  void RequestSwitch() { m_switchRequested = true; }
  // The cache deletes the attached script: threads and script are let go.
  void ForgetScript();
  bool IsSwitchRequested() const { return m_switchRequested; }
  cScriptThread* GetCurrentThread() const { return m_currentThread; }
  cScenarioScript* GetScript() const { return m_script; }
  const std::list<cScriptThread>& GetThreads() const { return m_threads; }

 private:
  int GetFormState() const;
  // Steps the thread as the current one; false when it is to be dropped.
  bool StepThread(cScriptThread& thread);
  void StepThreads();
  void StartNewThread();
  // Threads are dropped only outside a step: inside one they are marked.
  void StopThread(cScriptThread& thread);
  bool ReadThreads(cStream& stream, std::list<cScriptThread>& threads) const;
  bool ReadThread(cStream& stream, cScriptThread& thread) const;
  void WriteThread(cStream& stream, const cScriptThread& thread) const;

  cScenarioScript* m_script = nullptr;
  cLocationForm* m_form;
  std::list<cScriptThread> m_threads;
  cScriptThread* m_currentThread = nullptr;
  bool m_switchRequested = false;
  bool m_inUpdate = false;
  // The missing current state is reported once until a state is current.
  bool m_noStateReported = false;
};
