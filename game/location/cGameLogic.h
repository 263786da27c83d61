#pragma once
// The logic of one location form: turns presses into clicks on its
// clickable objects (nearest first), counts misclicks in hidden-object
// scenes, records the frame's clicked path for the script, raises location
// events, handles drag and drop of items, keeps the puzzles of the location
// in registration order and runs the script.

#include <deque>
#include <string>
#include <vector>

#include "scenario/cScenarioManager.h"
#include "scene/cGameObjectHandle.h"

class GameMainForm;
class cGameObject;
class cGamePanelBase;
class cHardcodeLogic;
class cLocationForm;
class cStateDeclarationCmd;
struct cHintNode;

// One idle animation the logic may pick, by weight, when the player idles.
struct RandomAnimationEntry {
  std::string name;
  float weight = 1.0f;
};

// The heroine says the phrase of that id (a one-liner of the current
// location's dialog group); puzzles use it for their remarks.
void SayHeroinePhrase(const std::string& phraseId);

class cGameLogic {
 public:
  static constexpr float kDefaultIdleInterval = 180.0f;
  static constexpr float kShowCursorDelay = 0.5f;

  static constexpr float kMisclickWindow = 2.0f;
  static constexpr size_t kMisclicksForPenalty = 5;

  explicit cGameLogic(cLocationForm* form);
  // Puzzles that outlive the logic (they go with the scene) forget it.
  virtual ~cGameLogic();

  // Hover and click of this frame; never consumes the input.
  virtual bool ProcessInput();
  // Outside "_ispy_" locations objects marked "ignore" are left out.
  void AddClickable(cGameObject* object);
  const std::vector<cGameObject*>& GetClickables() const { return m_clickables; }
  // The nearest visible, click-enabled object under the pick ray; equal
  // depth keeps the first registered.
  cGameObject* FindHoveredObject() const;
  // The object's names from its nearest scriptable ancestor, each followed
  // by a dot.
  static void GetScriptablePath(cGameObject* object, std::string& text);
  // Records a useless press at the application time; true once five fall
  // within two seconds.
  bool IsPenaltyDue();
  void ClearClickTimes() { m_clickTimes.clear(); }
  const std::string& GetClickedPath() const { return m_clickedPath; }
  void SetClickedPath(const std::string& path) { m_clickedPath = path; }
  const std::string& GetHoverPath() const { return m_hoverPath; }
  cGameObject* GetLastClicked() const { return m_lastClicked.Get(); }
  void SetLastClicked(cGameObject* object);
  void SetClickConsumed() { m_clickConsumed = true; }
  // The object under the cursor opens a close-up (the lens cursor): a
  // "click" then fires whatever item is held.
  bool IsLensCursor() const { return m_lensCursor; }
  void SetLensCursor(bool lens) { m_lensCursor = lens; }

  // A name starts dragging that item (its object turns transparent); an
  // empty one ends the drag, raising the drop events when dropped.
  void OnDrop(const std::string& name, bool dropped);
  virtual void CancelDrag() { OnDrop(std::string(), false); }
  // The heroine remarks on a click that did nothing with an item held.
  void SayWrongClick();

  // Puzzles of the location, in the order they registered.
  void AddPuzzle(cHardcodeLogic* puzzle);
  void RemovePuzzle(cHardcodeLogic* puzzle);
  const std::vector<cHardcodeLogic*>& GetPuzzles() const { return m_puzzles; }
  // The puzzle under the cursor this frame, or null.
  cHardcodeLogic* GetHoveredPuzzle() const { return m_hoveredPuzzle; }
  // Every puzzle of that form is started (shown) or left (then saved); the
  // open close-up's puzzles are left first.
  void StartPuzzles(cLocationForm* form);
  void OnLocationLeave(cLocationForm* form);
  // The first visible, click-enabled puzzle that shows a hint itself.
  bool TryPuzzleHint();

  cScenarioManager& GetScenario() { return m_scenario; }
  bool LoadScript() { return m_scenario.LoadScript(); }
  // One script step a frame, then the frame's hint tree for the cursor shape
  // and the active-area stars, and the idle animations.
  virtual void Update(float dt);
  // One script step unless already stepping or the form is busy; a click no
  // command took, with an item held, earns a remark.
  void RunScript();
  // Forgets the last frame's click; unless a close-up is open, raises
  // "on_show", runs "on_run" at once, then one script step.
  void OnShow();

  // The frame's cursor name over the hovered object from the hint tree:
  // "lens" over a close-up opener (which sets the lens flag), "hand" or
  // "finger" over usable objects, "down" over exits; a cursor hint wins.
  void ChooseCursor(const cHintNode& node, std::string& text);
  // Names whose use nodes get no star (disabled hints, i-spy openers).
  void CollectStarExclusions(const cHintNode& node, std::vector<std::string>& names);
  // A star over every object of each usable, not excluded name.
  void AddActiveAreaStars(const cHintNode& node, const std::vector<std::string>& exclusions);
  float GetIdleTimer() const { return m_idleTimer; }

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
  // The first-visit state: clickables shown and click-enabled as their
  // "tooltip" says, close-ups reset, fades ended, "startup" again.
  void ResetLocation();

  // A mouse press registered this frame and not yet handled; clearing it
  // drops the press (a window opened by the click must not pass it on).
  bool HasPendingPress() const { return m_pendingPress; }
  void SetPendingPress(bool pending) { m_pendingPress = pending; }
  void ClearPendingPress() { m_pendingPress = false; }

 private:
  void CountMisclick(cGameObject* hovered, bool overPanel, cGamePanelBase* panel);
  void ShowTooltip(cGameObject* hovered, bool overPanel);
  // Clears the hover text once the mouse has left the objects.
  void ForgetTooltip();
  cGameObject* FindHoveredPuzzle(cGameObject* hovered);
  void UpdateHintAids(float dt, GameMainForm* screen, cGamePanelBase* panel);
  bool IsCursorChoiceDue(GameMainForm* screen, cGamePanelBase* panel) const;
  bool IsOutsideIspyCloseUp() const;
  void UpdateIdleAnimations(float dt);

  cLocationForm* m_form;
  cScenarioManager m_scenario;
  bool m_inScriptUpdate = false;
  std::vector<RandomAnimationEntry> m_randomAnimations;
  float m_randomAnimationWeight = 0.0f;
  float m_idleInterval = kDefaultIdleInterval;
  float m_idleTimer = 0.0f;
  // Seconds after a show before the cursor shape is chosen.
  float m_cursorDelay = 0.0f;
  bool m_pendingPress = false;
  std::vector<cGameObject*> m_clickables;
  std::vector<cHardcodeLogic*> m_puzzles;
  cHardcodeLogic* m_hoveredPuzzle = nullptr;
  cGameObjectHandle m_lastClicked;
  cGameObjectHandle m_dragged;
  std::string m_draggedItem;
  std::string m_clickedPath;
  std::string m_hoverPath;
  bool m_clickConsumed = false;
  bool m_lensCursor = false;
  bool m_tooltipShown = false;
  std::deque<double> m_clickTimes;
};
