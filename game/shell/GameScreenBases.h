#pragma once
// What the game screen, the screen manager and the simple forms use of the
// child managers and screens that other game folders build: the game panel
// with its cursor, the dialog manager, the diary, the tutorials, the music
// manager, the minigame and popup manager, the main menu and the bonus and
// guide screens. Each is a base with harmless defaults; the real classes
// derive from it and are made through the creators below, which stay empty
// (no such member) until they land. Tests install doubles the same way.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/cMatrix4.h"
#include "foundation/cVector3.h"
#include "gamepanel/cItemRecord.h"
#include "gui/cFadingForm.h"
#include "music/GameMusicSource.h"
#include "scene/cGameForm.h"

class MinigamesParentObject;
class cInventoryManagerBase;
class cMinigameBase;
class cStream;

class cCursorManagerBase {
 public:
  virtual ~cCursorManagerBase() = default;
  // The object follows the cursor (the matrix is where it was taken).
  virtual void AttachObject(const cMatrix4& matrix, cGameObject* object) {}
  // Null drops the carried picture and every attached object.
  virtual void DetachObject(cGameObject* object) {}
  virtual void RequestCursorName(const std::string& name) {}
  virtual void SetTooltip(const std::u16string& text) {}
  virtual bool IsCursorShown() const { return true; }
  virtual bool IsLocked() const { return false; }
  // Seconds left of the misclick penalty.
  virtual float GetMisclickTime() const { return 0.0f; }
  virtual void StartClickPenalty() {}
  virtual void EndClickPenalty() {}
};

// The panel's hint button: while a minigame runs it is the skip button.
class cHintButtonBase {
 public:
  virtual ~cHintButtonBase() = default;
  // The hint charge starts over (30 s, 120 s in expert mode, 5 s in cheat mode).
  virtual void StartRecharge() {}
  virtual void SetEnabled(bool enabled) {}
  // The pointer and effects of a shown hint go (the location is left, a
  // movie starts).
  virtual void Reset() {}
  // The hint pointer at a world position (puzzles: type 2, no item), or on
  // the inventory item when a name is given.
  virtual void ShowHintAt(int type, const cVector3& position, const std::string& item) {}
  // A hint effect at a world position once `delay` seconds have passed.
  virtual void AddMoveTarget(const cVector3& position, float delay) {}
  void ScheduleHintEffectAt(const cVector3& position, float delay) { AddMoveTarget(position, delay); }
  // Pending delayed hint effects placed at plain positions go; those tied
  // to a named object stay.
  virtual void RemovePositionMoveTargets() {}
  // The object the hint points with.
  virtual cGameObject* GetHintPointer() { return nullptr; }
  // The button the player clicks (its box centre goes to the test driver).
  virtual cGameObject* GetButtonObject() const { return nullptr; }
};

// The panel's mascot, whose charge shows when the next hint is ready.
class cPanelMascotBase {
 public:
  virtual ~cPanelMascotBase() = default;
  // "hint_progress" rewound and stopped; the mascot charges again.
  virtual void RestartHintCharge() {}
  // The charge jumps to its end: the hint is ready.
  virtual void CompleteHintCharge() {}
};

class cGamePanelBase : public cGameForm {
 public:
  using cGameForm::cGameForm;
  // The visible sub-panel (0 inventory, 1 minigame, 2 hidden-object list,
  // 3 spirits), faded in over `duration` after `delay` seconds.
  virtual void SetPanelType(int type, float duration, float delay) {}
  // "text_id" of the minigame panel's title.
  virtual void SetMinigameTitle(const std::string& textKey) {}
  // Announces a new diary page.
  virtual void AddDiaryPage() {}
  // The "end_effect" that marks a solved minigame; its progress runs 0..1.
  virtual void PlayEndEffect() {}
  virtual bool IsEffectPlaying() { return false; }
  virtual float GetEffectProgress() { return 0.0f; }
  virtual cHintButtonBase* GetHintButton() { return nullptr; }
  virtual cPanelMascotBase* GetMascot() { return nullptr; }
  virtual cCursorManagerBase* GetCursorManager() { return nullptr; }
  virtual bool IsInventoryFlightActive() { return false; }
  // The in-game menu or an engine message window is open.
  virtual bool IsMenuOpen() { return false; }
  // Opens the in-game menu as its panel button does (Escape on the game).
  virtual void OpenInGameMenu() {}
  virtual bool IsOptionsMenuShown() { return false; }
  virtual bool IsArtifactAnimationPlaying() { return false; }
  virtual void SetHouseAndDiaryVisible(bool visible) {}
  virtual void RefreshIspyControls() {}
  // Panel type, shown state, lock and mascot from the current profile.
  virtual void LoadState() {}
  // Slides the panel in or out.
  virtual void SetPanelShown(bool shown) {}
  virtual void ClearOptionsMenu() {}
  // What the location logic asks of the panel's inventory and lists.
  virtual bool IsMouseOverInventory() { return false; }
  virtual bool HasSelectedItem() { return false; }
  // An inventory item took the mouse in this frame.
  virtual bool HasInventoryTakenMouse() { return false; }
  // The item on the cursor, held or not; empty when nothing is selected.
  virtual std::string GetSelectedName() { return std::string(); }
  // The inventory the player uses now (the panel's own or a spirits one).
  virtual cInventoryManagerBase* GetActiveInventory() const { return nullptr; }
  // An item of an open hidden-object list is the object or lies under it.
  virtual bool IsIspyObject(cGameObject* object) { return false; }
  virtual bool HasIspyControls() const { return false; }
  virtual void CancelSelection() {}
  virtual void SelectItemByName(const std::string& name) {}
  // The active inventory takes the item; with fly it flies there from start.
  virtual void AddInventoryItem(const std::string& name, const cMatrix4& start, bool fly) {}
  // The same with the record's count and fade-in (one unit by default).
  virtual void AddInventoryRecord(const cItemRecord& record) {
    AddInventoryItem(record.name, record.startMatrix, record.fly);
  }
};

class cDialogManagerBase : public cGameForm {
 public:
  // The depth of every line the game shows (speakers, the shadow form's
  // panels, the speech bubble): in front of close-ups (-150), the panel
  // (-1500) and the diary and guide windows (-1610, -1600), behind the
  // cursor (-1700), so a portrait and its bubble are never split or hidden.
  static constexpr float kLayerDepth = -1650.0f;

  using cGameForm::cGameForm;
  virtual bool HasPendingPhrases() { return false; }
  virtual bool IsWaiting() { return false; }
  virtual bool IsHeroineSpeaking() { return false; }
  virtual bool IsDollSpeaking() { return false; }
  // A speaker's form is playing its animation.
  virtual bool IsAnimating() { return false; }
  virtual bool IsOneLiner() { return false; }
  virtual bool IsBlocking() { return false; }
  virtual void FinishPhrase() {}
  // The phrase showing moves on at the next chance.
  virtual void ReadyToNextPhrase() {}
  virtual void StartDialog(const std::string& groupKey, const std::string& dialogName) {}
  // Queues one phrase of the group, spoken by the speaker.
  virtual void AddPhrase(const std::string& groupKey, const std::string& speaker, const std::string& phraseId) {}
  virtual void ClearPortraits() {}
  // Whether the texts hold a one-line phrase of that id.
  virtual bool HasPhrase(const std::string& groupKey, const std::string& phraseId) { return false; }
  // Empty while no dialog runs.
  virtual const std::string& GetCurrentDialog() const { return m_noDialogName; }

 private:
  std::string m_noDialogName;
};

// The diary is a fading form (layered in the game's diary).
class cDiaryBase : public cFadingForm {
 public:
  using cFadingForm::cFadingForm;
  virtual bool IsOpen() { return GetState() == gfsAppear || GetState() == gfsWorking; }
  // Set by Show; cleared when the player travels from the map, so the diary
  // stays over the switch until the new location works. Set, a location
  // that is left closes the open diary at once.
  bool ClosesWithLocation() const { return m_closeWithLocation; }
  void SetCloseWithLocation(bool close) { m_closeWithLocation = close; }
  // The locations map's train position into the profile.
  virtual void SaveMapTrainPosition() {}

 protected:
  bool m_closeWithLocation = true;
};

class cHelpManagerBase : public cGameForm {
 public:
  using cGameForm::cGameForm;
  virtual bool IsTutorialActive() { return false; }
  // The tutorial's target, or null.
  virtual cGameObject* GetTutorialTarget() { return nullptr; }
  // Closes the tutorial's message.
  virtual void ResetTutorial() {}
  // Shows tutorial `id` pointing at target (arrow direction such as "dr"),
  // where the tutorial rules allow it.
  virtual void ShowTutorial(const std::string& direction, const std::string& id, cGameObject* target,
                            cGameObject* lockObject, bool force) {}
  // Closes the tutorial when `id` is the one showing.
  virtual void ResetTutorialFor(const std::string& id) {}
};

// The game music (GameMusicManager in game/location): named sources, a stack
// of current ones, pause and silence under sounds played over the music.
class cMusicManagerBase : public cGameObject {
 public:
  using cGameObject::cGameObject;
  virtual void AddSource(const std::string& name, const std::string& type, const std::vector<MusicParam>& params,
                         bool oneLocation) {}
  virtual void SetSource(const std::string& name) {}
  // Drops a one-location source on top and resumes the one below.
  virtual void LeaveLocation() {}
  virtual void Pause() {}
  // Plays the music that was playing before it was stopped.
  virtual void Resume() {}
  virtual bool IsPaused() const { return false; }
  virtual std::string GetCurrentSourceName() const { return std::string(); }
  // Silences the music while that sound plays.
  virtual void PlayOverMusic(const std::string& sound) {}
  virtual void Save(cStream& stream) {}
  // The saved state at the stream's position.
  virtual void Load(cStream& stream) {}
};

// Running minigames and popups by name; not a scene object.
class cObjectsManagerBase {
 public:
  virtual ~cObjectsManagerBase() = default;
  virtual void Clear() {}
  virtual void SetPaused(bool paused) {}
  virtual bool IsMinigameActive() { return false; }
  // Active, or still fading out after it closed.
  virtual bool IsMinigameOpen() { return false; }
  // The running minigame of that id, else a new one from the minigame
  // factory under the minigames' parent; null for an id it does not know.
  virtual cMinigameBase* GetMinigame(const std::string& id) { return nullptr; }
  // Forgets the minigame of that name (logged); nothing when not held.
  virtual void RemoveMinigame(const std::string& name) {}
  // The one parent of the minigames; null when the manager keeps none.
  virtual MinigamesParentObject* GetMinigamesParent() const { return nullptr; }
  // Every minigame held becomes invisible (a location is rebuilt).
  virtual void HideMinigames() {}
  // The popups of the scripts, made once by name; a shown one is returned
  // (null without such a popup).
  virtual void AddTextPopup(const std::string& name) {}
  virtual void AddWindowPopup(const std::string& name) {}
  virtual cGameForm* ShowTextPopup(const std::string& name) { return nullptr; }
  virtual cGameForm* ShowWindowPopup(const std::string& name) { return nullptr; }
};

// What the screen manager asks of the game's main menu, beside its being a
// form (the engine's menu is one already): the menu form implements it.
class cMainMenuBase {
 public:
  virtual ~cMainMenuBase() = default;
  virtual void UpdateChapterButtons(bool ceMode) {}
  virtual void RefreshPromoButtons(bool animate) {}
  virtual void PlayMenuSounds(bool stop) {}
};

// A full screen whose close button raises a "done" callback (bonus section,
// strategy guide).
class cClosableScreenBase : public cGameForm {
 public:
  using cGameForm::cGameForm;
  void SetFormDoneCallback(const SharedPtr<cObjectHandler>& handler) { m_onDone = handler; }

 protected:
  void RaiseDone() {
    if (m_onDone) m_onDone->Invoke(this);
  }

 private:
  SharedPtr<cObjectHandler> m_onDone;
};

// How the game screen makes its members; `layer` is the effect layer, under
// which a member posts its own attachment. An empty creator: no member.
struct sGameScreenCreators {
  std::function<cGamePanelBase*(cGameObject* layer)> panel;
  std::function<cDialogManagerBase*(cGameObject* layer)> dialogs;
  std::function<cDiaryBase*(cGameObject* layer)> diary;
  std::function<cHelpManagerBase*(cGameObject* layer)> help;
  // Built detached as "music manager"; the game screen posts its attachment.
  std::function<cMusicManagerBase*()> music;
  std::function<cObjectsManagerBase*()> objects;
};

// Read while a game screen is built (on its loader thread); set before.
const sGameScreenCreators& GetGameScreenCreators();
void SetGameScreenCreators(sGameScreenCreators creators);
