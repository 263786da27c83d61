/*
 * Switches locations as a state machine spread over frames, and passes panel, cursor, dialog,
 * diary and music requests to the managers that exist. GoToLocation only stores a pending name;
 * Update then steps from idle through the fade, the detachment and deletion of the old form and
 * the building of the next, until the shown callback returns the phase to idle. If the pending
 * name is empty when the old form is detached, the game ends instead. A manager whose creator was
 * empty stays null, so its pointer is tested before use. The current location is not cached but
 * read from m_locationSlot.
 */
#include "shell/GameMainForm.h"

#include <atomic>
#include <utility>

#include "devtools/CheatMode.h"
#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "gui/PhraseBubbleForm.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cScreenFade.h"
#include "resources/cResourceManager.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// Attached on the main thread: every thread sees it.
std::atomic<GameMainForm*> g_publishedGameScreen{nullptr};
// Being built: only the building thread sees it.
thread_local GameMainForm* t_constructingGameScreen = nullptr;

// OnLeaving picks an index with Random() % 3, so the length of this array and that 3 must change
// together.
const char* const kTransitionSounds[] = {"top1", "top2", "top3"};

// The location built from its scene; one that cannot load refuses in
// LoadScenario.
cGameForm* BuildStandardLocationForm(const std::string& name) { return new cLocationForm(name); }

// A static inside the function is built at first use, so a creator can be set before any screen
// exists.
cFormCreator& LocationCreatorSlot() {
  static cFormCreator creator = &BuildStandardLocationForm;
  return creator;
}

// Without an application the clock reads 0.0, which only affects the logged switch time.
double GameScreenClock() {
  cWin32Application* application = cWin32Application::Existing();
  return application ? application->GetTime() : 0.0;
}

cSoundRef TransitionSound(const char* name) {
  cSoundRef sound;
  sound.SetByName(name);
  return sound;
}

template <class F>
SharedPtr<cObjectHandler> GameScreenHandler(F function) {
  return SharedPtr<cObjectHandler>(MakeObjectHandler(std::move(function)));
}

// Flags the object for later deletion instead of deleting it here; null is accepted.
void FlagScreenMemberDeleteLater(cGameObject* object) {
  if (object) object->DeleteLater();
}

}  // namespace

// The thread's own pointer is asked first, so code called from the constructor reaches the screen
// being built even while another one is still published.
GameMainForm* GetGameMainForm() {
  if (t_constructingGameScreen) return t_constructingGameScreen;
  return g_publishedGameScreen.load();
}

cLocationForm* GetGameMainLocation() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetCurrentLocation() : nullptr;
}

cSimpleFormList* GetGameMainSimpleForms() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetSimpleFormList() : nullptr;
}

// An empty creator restores the standard one, so the slot always holds something callable.
void GameMainForm::SetLocationCreator(cFormCreator creator) {
  LocationCreatorSlot() = creator ? std::move(creator) : cFormCreator(&BuildStandardLocationForm);
}

cFormCreator GameMainForm::GetLocationCreator() { return LocationCreatorSlot(); }

// The managers are made before the first location, so a location form built by CreateNow already
// finds them through GetGameMainForm.
GameMainForm::GameMainForm(const std::string& name, cGameObject* parent)
    : cGameForm(name, parent), m_locationSlot(LocationCreatorSlot()) {
  t_constructingGameScreen = this;
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile) m_pendingLocation = profile->GetCurrentLocation();
  cGameObject* layer = GetFormsManager()->GetFormsParent();
  CreateMembers(layer);

  m_locationSlot.SetName(m_pendingLocation);
  m_locationSlot.SetParent(layer);
  if (profile) profile->SetCurrentLocation(m_pendingLocation);
  // A name left here would keep input blocked and make the first idle step switch to the location
  // just built.
  m_pendingLocation.clear();
  m_locationSlot.CreateNow(false);
  // Set after the first build: Show starts the first location itself.
  m_locationSlot.SetCreatedCallback(GameScreenHandler([this](cGameObject* form) { LoadScenarioForLocation(form); }));
  m_locationSlot.SetShownCallback(GameScreenHandler([this](cGameObject* form) { OnLocationLoaded(form); }));
  m_noWorkingAnimation = true;
  // From here until OnParentChanged publishes the screen, this thread too gets only the published
  // pointer.
  t_constructingGameScreen = nullptr;
}

// The simple-form list and the phrase bubble are made in any case; the other members only when
// their creator is set.
void GameMainForm::CreateMembers(cGameObject* layer) {
  const sGameScreenCreators& creators = GetGameScreenCreators();
  m_simpleForms = std::make_unique<cSimpleFormList>();
  if (creators.music) {
    m_musicManager = creators.music();
    // The music manager comes without a parent, so its attachment is posted here; with no layer it
    // stays detached.
    if (m_musicManager && layer) GetSceneManager()->PostDeferred(m_musicManager, layer, SharedPtr<cObjectHandler>());
  }
  if (creators.diary) m_diary = creators.diary(layer);
  if (creators.dialogs) m_dialogManager = creators.dialogs(layer);
  if (creators.help) m_helpManager = creators.help(layer);
  if (creators.objects) m_objectsManager.reset(creators.objects());
  if (creators.panel) m_gamePanel = creators.panel(layer);
  m_phraseBubble = new PhraseBubbleForm("phrase_bubble_form", layer);
}

GameMainForm::~GameMainForm() {
  if (t_constructingGameScreen == this) t_constructingGameScreen = nullptr;
  GameMainForm* self = this;
  // Clears the pointer only if it still names this screen, so a newer screen that is already
  // published is kept. The copy is needed because a failed exchange overwrites its first argument.
  g_publishedGameScreen.compare_exchange_strong(self, nullptr);
  if (GetGameScreen() == this) SetGameScreen(nullptr);
}

// Attached by the main thread: from now on every thread sees the screen.
void GameMainForm::OnParentChanged() {
  cGameForm::OnParentChanged();
  // Losing the parent does not unpublish the screen; the destructor does that.
  if (!GetParent()) return;
  g_publishedGameScreen.store(this);
  SetGameScreen(this);
}

cCursorManagerBase* GameMainForm::GetCursorManager() const {
  return m_gamePanel ? m_gamePanel->GetCursorManager() : nullptr;
}

// Null when the slot has no form, and also when its form is not a cLocationForm.
cLocationForm* GameMainForm::GetCurrentLocation() { return dynamic_cast<cLocationForm*>(m_locationSlot.GetForm()); }

cGameObject* GameMainForm::GetGamePanel() { return m_gamePanel; }

cLocationForm* GameMainForm::GetInnermostLocation() {
  cLocationForm* form = GetCurrentLocation();
  while (form && form->GetOpenCloseUp()) form = form->GetOpenCloseUp();
  return form;
}

// Looks through the whole chain: with close-up "b" open over location "a", both names count as
// open.
bool GameMainForm::IsLocationOpen(const std::string& name) {
  for (cLocationForm* form = GetCurrentLocation(); form; form = form->GetOpenCloseUp())
    if (form->GetName() == name) return true;
  return false;
}

void GameMainForm::SetCursorText(const std::u16string& text) {
  if (cCursorManagerBase* cursor = GetCursorManager()) cursor->SetTooltip(text);
}

void GameMainForm::ResetCursorText() { SetCursorText(std::u16string()); }

void GameMainForm::SetCursorName(const std::string& name) {
  if (cCursorManagerBase* cursor = GetCursorManager()) cursor->RequestCursorName(name);
}

void GameMainForm::ShowPhraseBubble(const std::string& speaker, const std::string& textId) {
  if (!m_phraseBubble) return;
  m_phraseBubble->ShowPhrase(speaker, textId);
  m_phraseBubble->Show();
}

// Asking for the dialog already running does nothing. A one-liner is finished first, and only then
// are pending phrases checked: they refuse the new dialog unless the heroine is speaking.
void GameMainForm::ShowDialog(const std::string& dialog, const std::string& phrase) {
  if (!m_dialogManager || m_dialogManager->GetCurrentDialog() == phrase) return;
  if (m_dialogManager->IsOneLiner()) m_dialogManager->FinishPhrase();
  if (m_dialogManager->HasPendingPhrases() && !m_dialogManager->IsHeroineSpeaking()) return;
  ResetCursorText();
  m_dialogManager->StartDialog(dialog, phrase);
}

// The flag changes even without a location, but the sounds are then left alone.
void GameMainForm::SetPaused(bool paused) {
  if (paused == m_paused) return;
  m_paused = paused;
  if (!GetCurrentLocation()) return;
  if (paused)
    GetSoundPlayer()->PauseAll();
  else
    GetSoundPlayer()->ResumeAll();
}

bool GameMainForm::OnInput() {
  const cInputDeviceState& keys = GetInputManager()->GetState(cInputManager::kKeyboard);
  if (IsCheatMode() && keys.IsPressed(kKeyP)) SetPanelVisible(!m_panelVisible, false);
  // Escape opens the in-game menu; the menu itself takes the next one.
  if (keys.IsPressed(kKeyEscape) && m_phase == kPhaseIdle && m_gamePanel) m_gamePanel->OpenInGameMenu();
  return cGameForm::OnInput();
}

// Work is skipped only when both the member and the profile flag already agree with the request.
// At start m_panelVisible is true; with a saved flag of false and show false, the two disagree, so
// HidePanel still runs. Without a profile the flag reads false, so each request to show runs
// ShowPanel again.
void GameMainForm::SetPanelVisible(bool show, bool instant) {
  cGameProfile* profile = GetCurrentGameProfile();
  const bool flag = profile && profile->GetSysPanel();
  if (show && !(m_panelVisible && flag)) ShowPanel(instant);
  if (!show && !(!m_panelVisible && !flag)) HidePanel(instant);
  if (profile) profile->SetSysPanel(show);
  m_panelVisible = show;
}

void GameMainForm::ShowPanel(bool instant) {
  if (!m_gamePanel) return;
  m_gamePanel->Show();
  m_gamePanel->SetEnabled(true);
  SwitchAnimation(m_gamePanel, "panel_appear", "panel_disappear", instant);
  cCursorManagerBase* cursor = GetCursorManager();
  // Everything carried is dropped first and then attached again from the profile's list, so
  // showing the panel twice does not attach an object twice.
  if (cursor) cursor->DetachObject(nullptr);
  cGameProfile* profile = GetCurrentGameProfile();
  cLocationForm* location = GetCurrentLocation();
  if (!profile || !location) return;
  for (const std::string& path : profile->GetCursorState().objectPaths) location->AddObjectToCursor(path);
}

void GameMainForm::HidePanel(bool instant) {
  if (!m_gamePanel) return;
  m_gamePanel->SetEnabled(false);
  if (m_diary && m_diary->IsOpen()) m_diary->Hide();
  // A panel already disappearing is left to finish, so its animation does not start over.
  if (m_gamePanel->GetState() != gfsDisappear)
    SwitchAnimation(m_gamePanel, "panel_disappear", "panel_appear", instant);
}

// The phase starts as kPhaseWaiting, so a new screen counts as busy until its first location has
// been shown.
bool GameMainForm::IsBusy() const {
  FormsManager* forms = FormsManager::Existing();
  return m_phase != kPhaseIdle || (forms && forms->IsSwitching());
}

// Any one of these blocks input; they are asked in this order.
bool GameMainForm::IsInputBlocked() {
  if (m_dialogManager && m_dialogManager->HasPendingPhrases() && m_dialogManager->IsWaiting() &&
      !m_dialogManager->IsHeroineSpeaking())
    return true;
  if (m_gamePanel && m_gamePanel->IsMenuOpen()) return true;
  if (m_objectsManager && m_objectsManager->IsMinigameActive()) return true;
  if (m_diary && m_diary->IsOpen()) return true;
  cCursorManagerBase* cursor = GetCursorManager();
  if (cursor && !cursor->IsCursorShown()) return true;
  // Covers the frames between a request and the start of the fade, when the phase is still idle.
  if (!m_pendingLocation.empty()) return true;
  if (cursor && cursor->GetMisclickTime() > 0.0f) return true;
  if (m_simpleForms && m_simpleForms->IsAnyFormActive()) return true;
  // A tutorial with a target lets input through only over that target; one without a target blocks
  // nothing here.
  if (m_helpManager && m_helpManager->IsTutorialActive() && m_helpManager->GetTutorialTarget() &&
      !IsMouseOverObject(m_helpManager->GetTutorialTarget()))
    return true;
  FormsManager* forms = FormsManager::Existing();
  if (forms && forms->IsStrategyGuideOverlay()) return true;
  return m_gamePanel && m_gamePanel->IsArtifactAnimationPlaying();
}

// Stricter about tutorials than IsInputBlocked: an active one blocks wherever the mouse is. The
// location must also have reached gfsWorking, so one still appearing blocks too.
bool GameMainForm::IsInteractionBlocked() {
  if (m_gamePanel && m_gamePanel->IsOptionsMenuShown()) return true;
  cLocationForm* location = GetCurrentLocation();
  if (location && location->GetState() != gfsWorking) return true;
  if (m_helpManager && m_helpManager->IsTutorialActive()) return true;
  return m_diary && m_diary->IsOpen();
}

void GameMainForm::Show() {
  cGameForm::Show();
  cGameProfile* profile = GetCurrentGameProfile();
  if (m_musicManager && profile) {
    cMemoryStream& state = profile->GetMusicState();
    // Load reads from the stream's current position, so the stream is rewound first.
    state.Seek(0, 0);
    m_musicManager->Load(state);
  }
  StartFirstLocation();
}

void GameMainForm::Update(float dt) {
  // A pause also stops StepPhase, so a switch under way stands still until the game resumes.
  if (m_paused) return;
  cGameForm::Update(dt);
  StepPhase();
}

// Location switching.

void GameMainForm::GoToLocation(const std::string& name, const std::string& fadeScene) {
  // Does no check of its own; RequestLocation is the guarded way in. Going from "a" to "b" sets
  // the previous location to "a" and the current one to "b". Going on to kDollHouse changes
  // neither, so the profile still names "b" as the place the player came from.
  cGameProfile* profile = GetCurrentGameProfile();
  if (name != kDollHouse) {
    if (profile) {
      const std::string current = profile->GetVariable("global.location");
      profile->GetVariable("global.previous_location") = current;
      profile->GetVariable("global.location") = name;
    }
  } else {
    cLocationForm* location = GetCurrentLocation();
    if (profile && location) {
      // The doll house takes over the music entry of the location being left.
      const std::string music = profile->GetVariable(location->GetName() + ".music");
      profile->GetVariable(std::string(kDollHouse) + ".music") = music;
    }
    if (m_gamePanel) m_gamePanel->SetHouseAndDiaryVisible(false);
  }
  if (cLocationForm* location = GetCurrentLocation()) {
    location->GetLogic().GetScenario().RequestSwitch();
    location->DisableLogic();
  }
  if (m_gamePanel) m_gamePanel->SetEnabled(false);
  // Nothing is torn down yet: StepPhase picks the name up on a later idle step.
  m_pendingLocation = name;
  m_pendingFadeScene = fadeScene;
}

// Refuses while a switch runs or another name is waiting, so an accepted request is not
// overwritten by a later one.
bool GameMainForm::RequestLocation(const std::string& name, const std::string& fadeScene) {
  if (IsBusy() || !m_pendingLocation.empty()) return false;
  GoToLocation(name, fadeScene);
  return true;
}

void GameMainForm::CloseGame() {
  if (m_objectsManager) m_objectsManager->SetPaused(false);
  GetSoundPlayer()->StopAll();
  if (GetCurrentLocation()) {
    // With no pending name, OnLocationDetached takes its EndGame branch. BeginSwitch is called
    // directly because the idle step would not start a switch without a name.
    m_pendingLocation.clear();
    BeginSwitch();
  } else {
    EndGame();
  }
}

void GameMainForm::StepPhase() {
  switch (m_phase) {
    case kPhaseIdle:
      if (m_leaveAfterLoad) {
        // The location could not start: the player goes back to the menu.
        m_leaveAfterLoad = false;
        GetFormsManager()->ShowMainMenu();
        return;
      }
      // The switch waits until an item flying to the inventory has landed and an earlier fade is
      // over.
      if (!m_pendingLocation.empty() && !(m_gamePanel && m_gamePanel->IsInventoryFlightActive()) &&
          GetScreenFade()->IsIdle())
        BeginSwitch();
      break;
    case kPhaseFading:
      // The old location must stay visible until the fade holds its picture, since LeaveLocation
      // hides it.
      if (GetScreenFade()->HasCaptured()) LeaveLocation();
      break;
    case kPhaseOldGone:
      // Set before the call: if the shown callback runs inside it, its kPhaseIdle is not
      // overwritten.
      m_phase = kPhaseWaiting;
      m_locationSlot.ShowOrCreate();
      break;
    case kPhaseLeaving: {
      // The list forgot it with the old location; it lives under this form.
      auto* movie = dynamic_cast<cGameForm*>(FindChild(cSimpleFormList::kMovieFormName));
      if (!movie || !movie->IsShowing()) m_phase = kPhaseFinished;
      break;
    }
    default:
      break;
  }
}

void GameMainForm::BeginSwitch() {
  if (!GetCurrentLocation()) return;
  m_switchStartTime = GameScreenClock();
  GetScreenFade()->StartWithScene(GetFormsManager()->GetFormsParent(), m_pendingFadeScene);
  m_pendingFadeScene.clear();
  m_phase = kPhaseFading;
}

void GameMainForm::LeaveLocation() {
  cLocationForm* location = GetCurrentLocation();
  if (!location) return;
  if (m_gamePanel) m_gamePanel->SetVisible(false);
  // Must run while the slot still has the old form and the pending name is set, since it reads
  // both.
  OnLeaving();
  location->Hide();
  GetSceneManager()->PostDeferred(location, nullptr,
                                  GameScreenHandler([this](cGameObject* form) { OnLocationDetached(form); }));
  // Only the detachment callback moves the phase on from here.
  m_phase = kPhaseWaiting;
}

// The logic is marked frozen before the early returns, so this happens whether or not a sound is
// played. No new sound starts while one of the set is still playing, or on the way into or out of
// the doll house.
void GameMainForm::OnLeaving() {
  if (m_dialogManager) m_dialogManager->ClearPortraits();
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable("global.logic_freezed") = "true";
  cSoundPlayer* player = GetSoundPlayer();
  for (const char* name : kTransitionSounds)
    if (player->IsSoundPlaying(TransitionSound(name))) return;
  if (m_pendingLocation == kDollHouse) return;
  cLocationForm* location = GetCurrentLocation();
  if (!location || location->GetName() == kDollHouse) return;
  player->PlaySound(TransitionSound(kTransitionSounds[Random() % 3]), false, 0.0f, 1.0f);
}

void GameMainForm::OnLocationDetached(cGameObject* form) {
  if (!form) return;
  DK_LOG("Left location \"%s\"", form->GetName().c_str());
  if (m_gamePanel) m_gamePanel->RefreshIspyControls();
  // Its destructor stores the location's state; the slot forgets it.
  delete form;
  if (m_simpleForms) m_simpleForms->Clear();
  if (m_objectsManager) m_objectsManager->Clear();
  if (m_dialogManager) {
    m_dialogManager->Hide();
    m_dialogManager->SetVisible(false);
  }
  cProfile* profile = GetCurrentGameProfile();
  if (!m_pendingLocation.empty()) {
    m_phase = kPhaseOldGone;
    PrepareLocationSlot();
    // Saved after the delete and after PrepareLocationSlot, so the file holds the old location's
    // final state together with the new location's name.
    if (profile) profile->Save();
    return;
  }
  // The profile's current location was not changed, so the next game screen starts in the location
  // left here.
  if (profile) profile->Save();
  EndGame();
}

void GameMainForm::PrepareLocationSlot() {
  m_locationSlot.SetName(m_pendingLocation);
  m_locationSlot.SetParent(GetFormsManager()->GetFormsParent());
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->SetCurrentLocation(m_pendingLocation);
  m_pendingLocation.clear();
}

// Works on the slot's current location, not on the argument, so StartFirstLocation may call it
// even when the form is null.
void GameMainForm::LoadScenarioForLocation(cGameObject* form) {
  if (m_gamePanel) {
    m_gamePanel->SetVisible(true);
    PlayAnimation(m_gamePanel, "main");
  }
  cLocationForm* location = GetCurrentLocation();
  if (!location) return;
  if (location->LoadScenario()) {
    HideMessageBoxes();
    return;
  }
  DK_ERROR("Can not load scenario for location \"%s\" - check the scenario.", location->GetName().c_str());
  // Only noted here: StepPhase acts on it in the idle phase, which is reached after the shown
  // callback.
  m_leaveAfterLoad = true;
}

void GameMainForm::OnLocationLoaded(cGameObject*) {
  if (cWin32Application* application = cWin32Application::Existing()) application->ResetFrameTimer();
  cGameProfile* profile = GetCurrentGameProfile();
  // A diary the profile records as open is brought back and put straight into its working state.
  if (profile && profile->IsDiaryOpen() && m_diary && !m_diary->IsOpen()) {
    m_diary->Show();
    m_diary->SelectState(gfsWorking);
  }
  if (m_gamePanel) m_gamePanel->SetEnabled(true);
  m_phase = kPhaseIdle;
  // For the first location no switch was begun, so the start time is 0.0 and the log shows the
  // plain clock value.
  DK_LOG("Switch time : %f", GameScreenClock() - m_switchStartTime);
}

// The first form was built in the constructor before the callbacks were set, so the steps they
// stand for are done by hand: load the scenario, restore the panel, show the form, then report it
// as shown.
void GameMainForm::StartFirstLocation() {
  LoadScenarioForLocation(m_locationSlot.GetForm());
  if (m_gamePanel) m_gamePanel->LoadState();
  cGameProfile* profile = GetCurrentGameProfile();
  // Without a profile the panel is shown; either way it takes its place at once, without a slide.
  SetPanelVisible(profile ? profile->GetSysPanel() : true, true);
  if (cLocationForm* location = GetCurrentLocation()) {
    if (location->GetName() != kDollHouse) {
      if (profile) profile->GetVariable("global.location") = location->GetName();
    } else if (m_gamePanel) {
      m_gamePanel->SetHouseAndDiaryVisible(false);
    }
  }
  if (cGameForm* form = m_locationSlot.GetForm()) {
    form->m_deleteWhenFinished = m_locationSlot.IsDeleteWhenFinished();
    form->Show();
    InvokeFormCallback(m_locationSlot.GetShownCallback(), form);
  } else {
    m_locationSlot.CreateNow(true);
  }
}

// Reached from the detachment of the last location, or straight from CloseGame when there is none.
void GameMainForm::EndGame() {
  GetGameStatistics()->SubmitHighScore();
  FlagScreenMemberDeleteLater(m_gamePanel);
  FlagScreenMemberDeleteLater(m_helpManager);
  FlagScreenMemberDeleteLater(m_dialogManager);
  FlagScreenMemberDeleteLater(m_diary);
  FlagScreenMemberDeleteLater(m_musicManager);
  FlagScreenMemberDeleteLater(m_phraseBubble);
  // The objects may outlive this call, but Update keeps running while the movie form shows, so the
  // pointers are cleared and the null tests skip them.
  m_gamePanel = nullptr;
  m_helpManager = nullptr;
  m_dialogManager = nullptr;
  m_diary = nullptr;
  m_musicManager = nullptr;
  m_phraseBubble = nullptr;
  GetScenarioScriptStorage()->Clear();
  m_phase = kPhaseLeaving;
}

void GameMainForm::AddDiaryPage() {
  if (m_gamePanel) m_gamePanel->AddDiaryPage();
}

void GameMainForm::ResumeMusic() {
  if (m_musicManager) m_musicManager->Resume();
}
