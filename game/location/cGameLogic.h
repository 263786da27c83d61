#pragma once
// The logic of one location form. So far the shell the script runner needs:
// the scenario manager with the state requests of the script commands, the
// script and thread loading and saving, the show step and the per-frame
// script step. Clicks, drag and drop, events and puzzles come with the full
// location logic.

#include <string>

#include "scenario/cScenarioManager.h"

class cLocationForm;
class cStateDeclarationCmd;

class cGameLogic {
 public:
  explicit cGameLogic(cLocationForm* form);

  cScenarioManager& GetScenario() { return m_scenario; }
  bool LoadScript() { return m_scenario.LoadScript(); }
  // One script step a frame.
  void Update();
  // "on_run" at once, then one script step.
  void OnShow();

  // Pushes a frame of the named state on the stepping thread.
  void CallState(const std::string& name);
  // Drops the stepping thread's top frame, never its first one.
  void ReturnFromState();
  // "" gives the state of the stepping thread's top frame; null when there
  // is none.
  cStateDeclarationCmd* GetState(const std::string& name) const;
  void SetScriptState(const std::string& name) { m_scenario.SetState(name); }

  // The threads into the location's record.
  void SaveScriptThreads();
  // The saved threads back; without them (or with a stream that does not
  // fit) the location is reset and the result is false.
  bool LoadScriptThreads();
  // The first-visit state; so far: fades end and the script restarts at
  // "startup".
  void ResetLocation();

 private:
  cLocationForm* m_form;
  cScenarioManager m_scenario;
  bool m_inScriptUpdate = false;
};
