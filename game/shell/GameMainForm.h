#pragma once
// "game_main_form": the screen on which the game is played. It draws nothing
// of its own; it owns the managers of the game screen (panel, dialogs,
// speech bubble, tutorials, diary, music, simple forms, minigames and
// popups) and the current location's form, and it runs the switch from one
// location to the next over several frames (phases below). Its members and
// the location forms hang under the screen manager's effect layer, not under
// this form.
//
// Built on the screen loader thread. GetGameMainForm gives it to that thread
// from the constructor's start, to every thread once the main thread has
// attached it, and to nobody after its destructor began.

#include <memory>
#include <string>

#include "frontend/cFormSlot.h"
#include "scenario/IGameScreen.h"
#include "scene/cGameForm.h"

class PhraseBubbleForm;
class cCursorManagerBase;
class cDiaryBase;
class cDialogManagerBase;
class cGamePanelBase;
class cHelpManagerBase;
class cLocationForm;
class cMusicManagerBase;
class cObjectsManagerBase;
class cSimpleFormList;

class GameMainForm : public cGameForm, public IGameScreen {
 public:
  enum ePhase {
    kPhaseIdle = 0,       // a location runs
    kPhaseFading = 1,     // the fade captures the old picture
    kPhaseOldGone = 2,    // the old location is gone, the next is built
    kPhaseWaiting = 3,    // waiting for a detachment or a shown callback
    kPhaseLeaving = 4,    // the game is left; waiting for the movie form
    kPhaseFinished = 5,   // the screen manager deletes this screen
  };
  static constexpr const char* kFormName = "game_main_form";
  static constexpr const char* kDollHouse = "pellacorn";
  static constexpr int kKeyP = 0x19;
  static constexpr int kKeyEscape = 0x01;

  GameMainForm(const std::string& name, cGameObject* parent);
  ~GameMainForm() override;

  const char* GetTypeName() const override { return "game_main_form"; }
  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void OnParentChanged() override;

  // Members.
  cGamePanelBase* GetPanel() const { return m_gamePanel; }
  cDialogManagerBase* GetDialogManager() const { return m_dialogManager; }
  PhraseBubbleForm* GetPhraseBubble() const { return m_phraseBubble; }
  cHelpManagerBase* GetHelpManager() const { return m_helpManager; }
  cDiaryBase* GetDiary() const { return m_diary; }
  cMusicManagerBase* GetMusicManager() const { return m_musicManager; }
  cSimpleFormList* GetSimpleFormList() const { return m_simpleForms.get(); }
  cObjectsManagerBase* GetGameObjectsManager() const { return m_objectsManager.get(); }
  cCursorManagerBase* GetCursorManager() const;
  cLocationForm* GetCurrentLocation() override;
  cGameObject* GetGamePanel() override;
  cGameObject* GetLocationsMap() override { return nullptr; }
  cMusicManagerBase* GetGameMusic() override { return m_musicManager; }
  void ResumeMusic() override;
  void AddDiaryPage() override;
  // The last form of the chain of open close-ups.
  cLocationForm* GetInnermostLocation();
  bool IsLocationOpen(const std::string& name);
  cFormSlot& GetLocationSlot() { return m_locationSlot; }

  // Cursor and speech.
  void SetCursorText(const std::u16string& text);
  void ResetCursorText();
  // The forms the location and panel code call; the object and the flag
  // change nothing here.
  void SetCursorText(cGameObject* object, const std::u16string& text, bool flag) { SetCursorText(text); }
  void ResetCursorText(bool flag) { ResetCursorText(); }
  void SetCursorName(const std::string& name);
  void ShowPhraseBubble(const std::string& speaker, const std::string& textId);
  void ShowDialog(const std::string& dialog, const std::string& phrase);

  void SetPaused(bool paused);
  bool IsPaused() const { return m_paused; }
  // instant: no slide, the panel stands at its end at once.
  void SetPanelVisible(bool show, bool instant);
  bool IsPanelVisible() const { return m_panelVisible; }
  bool IsBusy() const;
  bool IsInputBlocked();
  bool IsInteractionBlocked();

  // Location switching.
  void GoToLocation(const std::string& name, const std::string& fadeScene);
  bool RequestLocation(const std::string& name, const std::string& fadeScene);
  void CloseGame();
  int GetPhase() const { return m_phase; }
  const std::string& GetPendingLocation() const { return m_pendingLocation; }

  // How the location forms are made (tests give doubles).
  static void SetLocationCreator(cFormCreator creator);
  static cFormCreator GetLocationCreator();

 private:
  void CreateMembers(cGameObject* layer);
  void StepPhase();
  void BeginSwitch();
  void LeaveLocation();
  void OnLeaving();
  void OnLocationDetached(cGameObject* form);
  void PrepareLocationSlot();
  void LoadScenarioForLocation(cGameObject* form);
  void OnLocationLoaded(cGameObject* form);
  void StartFirstLocation();
  void EndGame();
  void ShowPanel(bool instant);
  void HidePanel(bool instant);

  int m_phase = kPhaseWaiting;
  cGamePanelBase* m_gamePanel = nullptr;
  cDialogManagerBase* m_dialogManager = nullptr;
  PhraseBubbleForm* m_phraseBubble = nullptr;
  cHelpManagerBase* m_helpManager = nullptr;
  cDiaryBase* m_diary = nullptr;
  cMusicManagerBase* m_musicManager = nullptr;
  std::unique_ptr<cSimpleFormList> m_simpleForms;
  std::unique_ptr<cObjectsManagerBase> m_objectsManager;
  std::string m_pendingLocation;
  std::string m_pendingFadeScene;
  double m_switchStartTime = 0.0;
  bool m_panelVisible = true;
  bool m_paused = false;
  // The location's script failed: back to the menu once it shows.
  bool m_leaveAfterLoad = false;
  cFormSlot m_locationSlot;
};

// The game screen or null (see the class comment for who sees it when).
GameMainForm* GetGameMainForm();
// The game screen's current location and simple-form list; null without a
// game screen.
cLocationForm* GetGameMainLocation();
cSimpleFormList* GetGameMainSimpleForms();
