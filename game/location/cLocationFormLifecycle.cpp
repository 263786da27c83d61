// The running life of a location form: its states and transitions, the
// frame, the input gate, show, hide and the save into the profile.
#include <algorithm>
#include <cstdio>

#include "devtools/AutoPlayerConnector.h"
#include "devtools/CheatMode.h"
#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "frontend/cBusyTask.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyEffectsManager.h"
#include "gamepanel/cIspyManager.h"
#include "location/cCloseUpCloser.h"
#include "location/cGameLogic.h"
#include "location/cLight.h"
#include "location/cLocationForm.h"
#include "gui/cLocationsMap.h"
#include "location/cSelectableItems.h"
#include "location/cSublocationList.h"
#include "minigame/cMinigameBase.h"
#include "scenario/cAnimationCmd.h"
#include "scenario/cDelayManager.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameRenderTarget.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// Raw codes in the form the input manager's keyboard state expects; only HandleCheatKeys uses
// them, so they have no effect outside cheat mode.
constexpr int kLocationKeyF6 = 0x40;
constexpr int kLocationKeyF7 = 0x41;
constexpr int kLocationKeyM = 0x32;
constexpr float kMainDisappearSeconds = 1.0f;
constexpr float kSplashSoundFade = 0.5f;

// Without an input manager every key counts as not pressed, so callers need no check of their own.
bool IsLocationKeyPressed(int code) {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kKeyboard).IsPressed(code);
}

cIspyManager* LocationIspyManager(GameMainForm* screen) {
  // A screen without a panel, or with a panel of another type, gives null; callers treat that as
  // having no i-spy list.
  auto* panel = screen ? dynamic_cast<cGamePanel*>(screen->GetPanel()) : nullptr;
  return panel ? panel->GetIspyManager() : nullptr;
}

bool IsHelpManagerBusy(GameMainForm* screen) {
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  return help && help->IsTutorialActive();
}

bool IsIspyPictureName(const std::string& name) {
  // The length test comes first because size() - 4 would wrap around for a shorter name and make
  // compare throw. "key_inv" is compared from position 3 and matches; "inv" is rejected by its
  // length.
  return name.size() >= 4 && name.compare(name.size() - 4, 4, "_inv") == 0;
}

// The strict test: no flight or strike-out still playing.
bool FinishCompleteIspyRecord(cIspyManager* ispy, cLocationForm* form) {
  // False means nothing was changed, so it can be called every frame and again from Hide. True is
  // returned only after the profile and the i-spy manager have both been told.
  if (!ispy || !form || !ispy->IsIspyComplete(form, true)) return false;
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->IspyFinished(form->GetName());
  ispy->OnLocationChanged(form, true);
  return true;
}

void StopSplashSounds() {
  cSoundRef splash;
  splash.SetByName("splash_screen_sounds");
  // The sound is looked up by name and faded over half a second rather than cut.
  if (cSoundPlayer* player = GetSoundPlayer()) player->StopSound(splash, kSplashSoundFade);
}

}  // namespace

void cLocationForm::SelectState(int state) {
  // Asking for the current state again must do nothing, or the entry work below would restart
  // animations and fades.
  if (state == GetState()) return;
  // The flag is used up by the next real change, whatever state was asked for: that request
  // becomes gfsFinished. It is tested after the equality check, so a repeated request does not
  // consume it.
  if (m_skipAppear) {
    m_skipAppear = false;
    state = gfsFinished;
  }
  // The base switches first, because the entry steps and the closing UpdateCamera read the new
  // state through GetState.
  cGameForm::SelectState(state);
  switch (state) {
    case gfsAppear:
      EnterAppear();
      break;
    case gfsDisappear:
      EnterDisappear();
      break;
    case gfsWorking:
      EnterWorking();
      break;
    case gfsFinished:
      // A form can finish without passing through working or disappearing, so the target and the
      // parked scenes are released here too. MoveOutOfRenderTarget does nothing when the form is
      // already outside.
      MoveOutOfRenderTarget();
      if (m_fullscreen) HideUnderlyingScenes(false);
      m_activeAreaEffects.Remove(cActiveAreaEffects::kFormLifeGroup);
      break;
    default:
      break;
  }
  // Moving in or out of the render target changes which object must carry the view. Doing it here
  // with dt 0 keeps the form from being drawn once with the transform of its former place.
  UpdateCamera(0.0f);
}

void cLocationForm::EnterAppear() {
  UpdateInheritedFlags(true, true);
  PlayAnimationEx(this, "main", 1);
  PlayAnimation(this, "hog_start");
  PlayAnimationEx(this, "movie_main", 1);
  // This stands before the render target test so that a form without a target gets its saved
  // object states back as well.
  if (LocationFormProfile* record = GetRecord()) record->RestoreObjectStates();
  if (!m_renderTarget) return;
  MoveIntoRenderTarget();
  m_transitionTimer = m_parentForm ? GetLocationTransition().duration : 0.0f;
  // The property may sit on the form or on its scene root. Either one zeroes the timer, which
  // makes the next line start at full alpha and lets OnAppear pass straight to the base.
  if (GetStringProperty(this, "skip_fade") == "true" || GetStringProperty(m_sceneRoot, "skip_fade") == "true")
    m_transitionTimer = 0.0f;
  SetRenderTargetAlpha(m_transitionTimer != 0.0f ? 0.0f : 1.0f);
}

void cLocationForm::EnterDisappear() {
  if (LocationFormProfile* record = GetRecord())
    LocationFormProfile::CaptureObjectStates(record->GetForm(), record->m_objectStates, "main");
  if (m_renderTarget) {
    MoveIntoRenderTarget();
    m_transitionTimer = m_parentForm ? GetLocationTransition().duration : 0.0f;
    SetRenderTargetAlpha(1.0f);
  }
  // The scenes below come back before the fade starts, since they show through as the alpha falls.
  if (m_fullscreen) HideUnderlyingScenes(false);
  // Must stay after the render target block, which sets the timer to 0 for a main location.
  // OnDisappear uses this second as the wait when no screen animation plays.
  if (!m_parentForm) m_transitionTimer = kMainDisappearSeconds;
}

void cLocationForm::EnterWorking() {
  MoveOutOfRenderTarget();
  PlayAnimation(this, "main_not_looped");
  SetAnimated(false);
  m_ispyEffects->StartEffects();
  // Parking waits until the form is working: while it is still fading in, the scenes beneath
  // remain visible through it.
  if (m_fullscreen) HideUnderlyingScenes(true);
  // A diary kept open over a trip from its map closes once the new location works.
  GameMainForm* screen = GetGameMainForm();
  cDiaryBase* diary = screen ? screen->GetDiary() : nullptr;
  if (diary && diary->IsOpen() && !diary->ClosesWithLocation()) diary->Hide();
}

// The render target draws the form while it fades; each hand-over puts the
// panel back at sort order 0.
void cLocationForm::MoveIntoRenderTarget() {
  auto* target = static_cast<cGameRenderTarget*>(m_renderTarget);
  if (!target) return;
  // Disappearing can begin while the form is still appearing and already inside the target, so the
  // parent is changed only when needed.
  if (GetParent() != target) SetParent(target, false);
  target->SetVisible(true);
  target->SetForce(true);
  GameMainForm* screen = GetGameMainForm();
  if (cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr) panel->SetSortOrder(0);
}

void cLocationForm::MoveOutOfRenderTarget() {
  auto* target = static_cast<cGameRenderTarget*>(m_renderTarget);
  if (!target || GetParent() != target) return;
  // The form goes back to the target's own parent, the place it would have without a fade, and the
  // emptied target is switched off.
  SetParent(target->GetParent(), false);
  target->SetVisible(false);
  target->SetForce(false);
  GameMainForm* screen = GetGameMainForm();
  if (cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr) panel->SetSortOrder(0);
}

void cLocationForm::SetRenderTargetAlpha(float alpha) {
  if (m_renderTarget) m_renderTarget->GetTransform().SetColor(1.0f, 1.0f, 1.0f, alpha);
}

bool cLocationForm::OnAppear(float dt) {
  // Only a close-up with a target and time left fades; everything else goes straight to the base.
  if (m_transitionTimer > 0.0f && m_renderTarget && m_parentForm) {
    m_transitionTimer -= dt;
    const float duration = GetLocationTransition().duration;
    // The curve is read at the time elapsed and its value divided by the duration, so it is
    // expected to run on the scale of the duration. With 0.2 s in all and 0.15 s left it is read
    // at 0.05; a value of 0.05 there gives alpha 0.25.
    const float alpha = duration > 0.0f ? GetSharedFadeCurve().Evaluate(duration - m_transitionTimer) / duration : 1.0f;
    SetRenderTargetAlpha(std::clamp(alpha, 0.0f, 1.0f));
    // The frame that takes the timer below zero falls through to the base at once. A timer of
    // exactly 0 waits one more frame, then skips the block above.
    if (m_transitionTimer >= 0.0f) return false;
  }
  return cGameForm::OnAppear(dt);
}

bool cLocationForm::OnDisappear(float dt) {
  if (m_renderTarget && m_parentForm) {
    m_transitionTimer -= dt;
    const float duration = GetLocationTransition().duration;
    // Fading out is linear and does not use the curve: with 0.15 s left of 0.2 s the alpha is
    // 0.75.
    SetRenderTargetAlpha(duration > 0.0f ? std::clamp(m_transitionTimer / duration, 0.0f, 1.0f) : 0.0f);
    // The base is asked only once the timer is below zero, so the form cannot finish while it is
    // still partly visible.
    return m_transitionTimer < 0.0f && cGameForm::OnDisappear(dt);
  }
  FormsManager* forms = FormsManager::Existing();
  cGameForm* formsParent = forms ? forms->GetFormsParent() : nullptr;
  // While the screen forms play "disappear" the timer is held at 0, which drops the one-second
  // wait: the form is done on the first call after that animation ends.
  if (formsParent && formsParent->GetMotion().IsPlaying("disappear")) {
    m_transitionTimer = 0.0f;
    return false;
  }
  // With no such animation the second is counted down: steps of 0.5 s give two calls returning
  // false, and the third returns true.
  if (m_transitionTimer > 0.0f) {
    m_transitionTimer -= dt;
    return false;
  }
  return true;
}

void cLocationForm::UpdateCamera(float dt) {
  m_camera.Update(dt);
  // A form built without a scene has no view: its transform stays its own.
  if (m_camera.GetViewMatrix()(0, 0) == 0.0f) return;
  cMatrix4 view = m_camera.GetViewMatrix();
  // The parent's view already applies to what hangs below it, so its inverse cancels it and leaves
  // the close-up with its own view.
  if (m_parentForm) view = m_parentForm->m_camera.GetInverseViewMatrix() * view;
  const int state = GetState();
  // While fading the form is a child of the target. The view goes to the target and the form gets
  // the identity; otherwise it would be applied twice.
  if (m_renderTarget && (state == gfsAppear || state == gfsDisappear)) {
    m_renderTarget->GetTransform().m_local = view;
    m_renderTarget->GetTransform().m_worldDirty = true;
    view = cMatrix4::Identity();
  }
  GetTransform().m_local = view;
  // The local matrix is written directly, so the world matrix has to be marked for recalculation
  // by hand.
  GetTransform().m_worldDirty = true;
}

bool cLocationForm::OnInput() {
  if (GetState() != gfsWorking) return false;
  cGameForm* working = GetWorkingForm();
  if (working && working->GetState() == gfsDisappear) return false;
  // Set before the blocking tests below, so input that is then held back by the screen or a movie
  // still counts as seen this frame.
  m_inputSeen = true;
  if (IsCheatMode()) HandleCheatKeys();
  // A press left from an earlier pass is dropped before the logic reads the new input; Update
  // clears it again at the end of the frame.
  m_logic->ClearPendingPress();
  GameMainForm* screen = GetGameMainForm();
  // The current light is put out on each input pass unless a tutorial is active.
  if (!IsHelpManagerBusy(screen) && GetCurrentLight()) SetCurrentLight(nullptr);
  if (screen) {
    cSimpleFormList* forms = screen->GetSimpleFormList();
    cGameForm* movie = forms ? forms->GetMovieForm(false) : nullptr;
    if (screen->IsInputBlocked() || (movie && movie->IsShowing())) return false;
  }
  if (m_closer) m_closer->ProcessInput();
  m_logic->ProcessInput();
  return cGameForm::OnInput();
}

void cLocationForm::HandleCheatKeys() {
  if (IsLocationKeyPressed(kLocationKeyF6)) ZoomIn();
  if (IsLocationKeyPressed(kLocationKeyF7)) ResetCamera();
  if (IsLocationKeyPressed(kLocationKeyM))
    if (cGameProfile* profile = GetCurrentGameProfile()) profile->GetVariable("global.map_enabled") = "true";
}

// The first update after loading sets both flags, the next one runs with
// dt 0: the load's time never reaches the location.
bool cLocationForm::IsZeroDtFrame() {
  if (!m_firstUpdate) {
    m_firstUpdate = m_secondUpdate = true;
    return false;
  }
  if (!m_secondUpdate) return false;
  m_secondUpdate = false;
  return true;
}

void cLocationForm::Update(float dt) {
  GameMainForm* screen = GetGameMainForm();
  // The pause test comes before IsZeroDtFrame, so paused frames do not use up the frame that runs
  // with dt 0.
  if (screen && screen->IsPaused()) return;
  if (IsZeroDtFrame()) dt = 0.0f;
  if (GetState() != gfsDisappear && GetState() != gfsFinished) UpdateServices(dt);
  UpdateCamera(dt);
  // The base runs after the services and the camera. A state change made here sets its own camera
  // transform through SelectState.
  cGameForm::Update(dt);
  m_logic->ClearPendingPress();
  RequestFrameCloseCursor();
}

void cLocationForm::UpdateServices(float dt) {
  if (IScriptProfile* profile = GetScriptProfile()) profile->AddRunningTime(GetName(), dt);
  m_locationSounds.Update(dt);
  m_delays->Update(dt);
  if (m_closer) m_closer->Update(dt);
  // This may call Hide and change the state in the middle of the function; the remaining services
  // still run once more in that frame.
  if (GetIspyForm()) HideWhenIspyComplete();
  if (!m_logicDisabled) m_logic->Update(dt);
  UpdateActiveAreaEffects(dt);
  m_sublocations->Update();
}

// Effects wait while someone other than the heroine speaks.
void cLocationForm::UpdateActiveAreaEffects(float dt) {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  // The time of skipped frames is not made up later: the effects go on from where they stood.
  if (dialogs && dialogs->HasPendingPhrases() && !dialogs->IsHeroineSpeaking()) return;
  m_activeAreaEffects.Update(dt);
}

// A finished list ends the i-spy record and closes the form.
void cLocationForm::HideWhenIspyComplete() {
  cIspyManager* ispy = LocationIspyManager(GetGameMainForm());
  // The record that is finished may belong to a form further up, as GetIspyForm finds it, but the
  // form being hidden is this one.
  if (FinishCompleteIspyRecord(ispy, GetIspyForm()) && GetState() != gfsDisappear) Hide();
}

void cLocationForm::RequestFrameCloseCursor() {
  cGameObject* close = m_frameClose.Get();
  // The button is looked up in Show and held through a handle, so it is tested again each frame.
  // An active minigame or simple form keeps its own cursor.
  if (g_activeMinigame || !close || !close->IsEnabled()) return;
  GameMainForm* screen = GetGameMainForm();
  cSimpleFormList* forms = screen ? screen->GetSimpleFormList() : nullptr;
  if (!screen || (forms && forms->IsAnyFormActive())) return;
  if (IsMouseOverObject(close)) screen->SetCursorName("cursor");
}

void cLocationForm::Show() {
  PlayAnimation(this, "start");
  // Only stepping from an ordinary location into an i-spy close-up zooms the parent. A close-up
  // within an i-spy form, or any other form, resets its own camera instead.
  if (m_parentForm && IsIspyName() && !m_parentForm->IsIspyName())
    m_parentForm->ZoomIn();
  else
    ResetCamera();
  GameMainForm* screen = GetGameMainForm();
  if (GetName() == GameMainForm::kDollHouse) {
    ShowForDollHouse(screen);
  } else if (!m_parentForm && screen) {
    if (auto* map = dynamic_cast<cLocationsMap*>(screen->GetLocationsMap())) map->SetCurrentLocation(GetName());
  }
  // A close-up nested in the i-spy form also has an i-spy form, but not itself, so it leaves the
  // list as it is.
  if (cIspyManager* ispy = LocationIspyManager(screen); ispy && GetIspyForm() == this) ispy->RefreshForLocation(this);
  if (!m_parentForm) ShowScreenMembers(screen);
  cGameForm::Show();
  AutoPlayerConnector* connector = GetAutoPlayerConnector();
  if (connector && connector->IsConnected()) connector->SendChangeLocation(GetName());
  m_locationSounds.Start();
  if (m_closer) m_closer->Reset();
  StopSplashSounds();
  // With a close-up on top, the parent's close button must not react; Hide enables it again.
  if (m_parentForm) SetParentCloseEnabled(false);
  // Scenes nest the frame at one of two depths, so both paths are tried. Without a button the
  // empty handle turns RequestFrameCloseCursor off.
  cGameObject* close = FindObject("frame.close");
  if (!close) close = FindObject("frame.frame.close");
  m_frameClose = close ? close->GetHandle() : cGameObjectHandle();
  if (close) close->SetEnabled(true);
  m_logic->OnShow();
  if (cLocationForm* active = GetOpenCloseUp()) {
    active->Show();
    // A close-up that is already open returns together with its location, so it is put straight to
    // working without a fade.
    if (active->GetState() != gfsDisappear) active->SelectState(gfsWorking);
  }
  m_ispyEffects->Clear();
  m_ispyEffects->CollectEffects(m_sceneRoot);
  m_logic->StartPuzzles(this);
  if (m_parentForm) m_parentForm->GetActiveAreaEffects().ClearStars();
  if (LocationFormProfile* record = GetRecord()) {
    cMusicManagerBase* music = screen ? screen->GetMusicManager() : nullptr;
    // On a first visit the record has no music yet and takes what is playing, so the music
    // continues. Hide of a close-up later reads this same field of the parent's record.
    if (record->m_music.empty() && music) record->m_music = music->GetCurrentSourceName();
    if (music) music->SetSource(record->m_music);
  }
  if (IsIspyName()) HideIspyPictures(m_sceneRoot);
  // Set near the end, so the logic started earlier in Show can still tell a first visit from a
  // later one.
  if (LocationFormProfile* record = GetRecord()) record->m_variables["__visited"] = "true";
  if (cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr) help->ResetTutorial();
}

// The doll's house slides the panel in and puts the diary away until it is
// left.
void cLocationForm::ShowForDollHouse(GameMainForm* screen) {
  if (!screen) return;
  if (cGamePanelBase* panel = screen->GetPanel()) panel->SetPanelShown(true);
  cGameProfile* profile = GetCurrentGameProfile();
  cDiaryBase* diary = screen->GetDiary();
  // Read before hiding the diary, since the answer is stored below for LeaveForDiary to act on.
  const bool open = diary && diary->IsOpen();
  if (open) diary->Hide();
  if (profile) profile->GetVariable("pellacorn.__diary_was_visible") = open ? "1" : "0";
}

void cLocationForm::ShowScreenMembers(GameMainForm* screen) {
  if (!screen) return;
  if (cGamePanelBase* panel = screen->GetPanel()) panel->SetEnabled(true);
  if (cDialogManagerBase* dialogs = screen->GetDialogManager()) {
    dialogs->MoveInParent(false);
    cMatrix4& local = dialogs->GetTransform().m_local;
    // Element [3][2] is the depth part of the translation; only that is changed, and the flag set
    // next makes the world matrix follow.
    local.m[3][2] = cDialogManagerBase::kLayerDepth;
    dialogs->GetTransform().m_worldDirty = true;
    dialogs->Show();
  }
  if (cHelpManagerBase* help = screen->GetHelpManager()) help->Show();
}

void cLocationForm::SetParentCloseEnabled(bool enabled) {
  cGameObject* close = FindObject("parent.frame.close");
  if (!close) close = FindObject("parent.frame.frame.close");
  if (close) close->SetEnabled(enabled);
}

// An "_inv" picture is shown only once its item is found.
void cLocationForm::HideIspyPictures(cGameObject* object) {
  if (!object) return;
  for (cGameObject* child : object->GetChildren()) {
    if (IsIspyPictureName(child->GetName()))
      child->SetVisible(false);
    else
      HideIspyPictures(child);
  }
}

void cLocationForm::Hide() {
  if (g_activeMinigame) {
    // The local copy stays valid for both calls even if the global is cleared during the first.
    cMinigameBase* minigame = g_activeMinigame;
    minigame->DeleteLater();
    minigame->Hide();
  }
  StoreMainPosition();
  DropSelectedItem();
  // The two steps above run even when the form is already disappearing; everything below runs once
  // per leaving.
  if (GetState() == gfsDisappear) return;
  GameMainForm* screen = GetGameMainForm();
  LeaveForDiary(screen);
  if (cCursorManagerBase* cursor = screen ? screen->GetCursorManager() : nullptr) cursor->EndClickPenalty();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  if (cHintButtonBase* hint = panel ? panel->GetHintButton() : nullptr) hint->Reset();
  if (m_parentForm) m_parentForm->ResetCamera();
  cGameForm::Hide();
  // Comes after the base has hidden the form and walks down the open close-ups, so their lists and
  // timers end with it.
  FinishIspyChain();
  m_logic->CancelDrag();
  m_locationSounds.Stop();
  cMusicManagerBase* music = screen ? screen->GetMusicManager() : nullptr;
  if (music) music->LeaveLocation();
  m_logic->OnLocationLeave(this);
  DK_LOG("Stopping location \"%s\"", GetName().c_str());
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  if (help && help->IsTutorialActive()) help->ResetTutorial();
  if (m_parentForm) {
    LocationFormProfile* parentRecord = m_parentForm->GetRecord();
    // Set after LeaveLocation above, so the parent's own music is what remains chosen.
    if (music && parentRecord) music->SetSource(parentRecord->m_music);
    if (m_renderTarget && m_exitToRoot) CloseChainToRoot();
  }
  SetParentCloseEnabled(true);
  if (help) {
    help->Hide();
    // Leaving a close-up returns to a location that still needs help, so help is shown again;
    // after a main location it stays hidden.
    if (m_parentForm) help->Show();
  }
  if (IsIspyName()) m_sublocations->CloseActive(false);
}

// A carried scene object is dropped before anything of the location stops.
void cLocationForm::DropSelectedItem() {
  // Taken as a copy, because the handlers of the events may change the selection while the name is
  // still needed.
  const std::string selected = m_selectables->GetSelected();
  if (!selected.empty()) {
    m_logic->RaiseEvent("on_drop_" + selected);
    // The specific event goes first, then the general one: for "key" these are "on_drop_key" and
    // "on_drop_*". The object stays selected until both have run.
    m_logic->RaiseEvent("on_drop_*");
  }
  m_selectables->Deselect();
}

void cLocationForm::StoreMainPosition() {
  LocationFormProfile* record = GetRecord();
  if (!record) return;
  char text[32];
  // Six decimals are written, so 1.5 becomes "1.500000"; a longer text would be cut to the buffer
  // but still terminated.
  std::snprintf(text, sizeof text, "%f", GetAnimationTime(this, "main"));
  record->m_variables["__sys_main_pos"] = text;
}

void cLocationForm::LeaveForDiary(GameMainForm* screen) {
  if (!screen) return;
  cGameProfile* profile = GetCurrentGameProfile();
  if (GetName() != GameMainForm::kDollHouse) {
    // An open diary goes with the location, at once, unless it is kept over a trip from its map.
    cDiaryBase* diary = screen->GetDiary();
    if (diary && diary->IsOpen() && diary->ClosesWithLocation()) {
      diary->Hide();
      // Going straight to finished skips the diary's own disappearing.
      diary->SelectState(gfsFinished);
    }
    return;
  }
  if (!profile) return;
  std::string& wasVisible = profile->GetVariable("pellacorn.__diary_was_visible");
  if (wasVisible == "1") {
    if (cDiaryBase* diary = screen->GetDiary()) diary->Show();
    // Resetting the mark makes the diary return only once for each time it was put away.
    wasVisible = "0";
  }
  if (cGamePanelBase* panel = screen->GetPanel()) panel->SetHouseAndDiaryVisible(true);
}

// This form and each open close-up below it: a complete list is finished,
// the list closes and every fade ends.
void cLocationForm::FinishIspyChain() {
  cIspyManager* ispy = LocationIspyManager(GetGameMainForm());
  for (cLocationForm* form = this; form; form = form->GetOpenCloseUp()) {
    if (ispy) {
      FinishCompleteIspyRecord(ispy, form);
      // Runs whether or not the list was complete; only the profile entry above depends on
      // completeness.
      ispy->FinishIspy(form);
    }
    form->GetDelays().FinishAll();
  }
}

void cLocationForm::CloseChainToRoot() {
  // Goes upward from the parent: with A holding B and B holding C, leaving C closes the active
  // close-up of B, then that of A.
  for (cLocationForm* form = m_parentForm; form; form = form->m_parentForm) form->GetSublocations().CloseActive(true);
}

void cLocationForm::SaveToProfile() {
  // Parked objects return to their real parents first, so the state is captured from the scene as
  // it is normally built.
  HideAllSceneObjects(false);
  if (IsIspyName()) m_sublocations->CloseActive(false);
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile) profile->StoreOpenWindows(*this);
  // Close-ups are taken out while this form's state is captured, so their objects do not end up in
  // its record. They are put back before SaveAll stores each of them.
  m_sublocations->DetachAll();
  m_logic->SaveScriptThreads();
  if (LocationFormProfile* record = GetRecord()) record->CaptureState();
  m_sublocations->AttachAll();
  m_sublocations->SaveAll();
  if (!m_parentForm) SaveMainLocationState();
}

void cLocationForm::SaveMainLocationState() {
  GameMainForm* screen = GetGameMainForm();
  if (auto* panel = screen ? dynamic_cast<cGamePanel*>(screen->GetPanel()) : nullptr) panel->SaveState();
  if (cDiaryBase* diary = screen ? screen->GetDiary() : nullptr) diary->SaveMapTrainPosition();
  cGameProfile* profile = GetCurrentGameProfile();
  cMusicManagerBase* music = screen ? screen->GetMusicManager() : nullptr;
  if (!profile || !music) return;
  cMemoryStream& stream = profile->GetMusicState();
  // The stream is reused between saves: emptying it keeps the tail of a longer old state from
  // surviving, and the seek makes writing begin at the start.
  stream.SetSize(0);
  stream.Seek(0, cStream::soBegin);
  music->Save(stream);
}
