#pragma once
// The logic of one location form. So far the shell the script runner needs:
// the scenario manager with the state requests of the script commands, the
// script and thread loading and saving, the show step and the per-frame
// script step. Clicks, drag and drop, events and puzzles come with the full
// location logic.

#include <string>
#include <vector>

#include "scenario/cScenarioManager.h"

class cLocationForm;
class cStateDeclarationCmd;

// One idle animation the logic may pick, by weight, when the player idles.
struct RandomAnimationEntry {
  std::string name;
  float weight = 1.0f;
};

class cGameLogic {
 public:
  static constexpr float kDefaultIdleInterval = 180.0f;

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
  // A plain name is an event of this location, "location.name" one of
  // another; it is added to that location's record, or dropped without one.
  void RaiseEvent(const std::string& text);

  // The idle animations the script registers; playing them comes with the
  // location's per-frame aids.
  void AddRandomAnimation(const std::string& name, float weight);
  const std::vector<RandomAnimationEntry>& GetRandomAnimations() const { return m_randomAnimations; }
  float GetRandomAnimationWeight() const { return m_randomAnimationWeight; }
  void SetIdleInterval(float seconds) { m_idleInterval = seconds; }
  float GetIdleInterval() const { return m_idleInterval; }

  // The threads into the location's record.
  void SaveScriptThreads();
  // The saved threads back; without them (or with a stream that does not
  // fit) the location is reset and the result is false.
  bool LoadScriptThreads();
  // The first-visit state; so far: fades end and the script restarts at
  // "startup".
  void ResetLocation();

  // A mouse press registered this frame and not yet handled; clearing it
  // drops the press (a window opened by the click must not pass it on).
  bool HasPendingPress() const { return m_pendingPress; }
  void SetPendingPress(bool pending) { m_pendingPress = pending; }
  void ClearPendingPress() { m_pendingPress = false; }

 private:
  cLocationForm* m_form;
  cScenarioManager m_scenario;
  bool m_inScriptUpdate = false;
  std::vector<RandomAnimationEntry> m_randomAnimations;
  float m_randomAnimationWeight = 0.0f;
  float m_idleInterval = kDefaultIdleInterval;
  bool m_pendingPress = false;
};
