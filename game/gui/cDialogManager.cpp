/*
 * Starts scripted dialogs, creates a form for each speaker and turns clicks into requests for the
 * next phrase. StartDialog fills m_queue, brings the speakers in and raises m_readyToNext, which
 * OnInput and SkipPhrases raise again later. While the manager is invisible, StartDialog only
 * stores the names and Show starts that dialog. m_speakerForms owns the lookup by name, whereas
 * m_speakers lists the forms taking part on screen. The shadow form carries the text of speakers
 * without a text object and may be null.
 */
#include "gui/cDialogManager.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "gui/DialogShadowForm.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cSimpleFormList.h"

namespace {

bool IsSpecialSpeakerName(const std::string& name) {
  return name == cDialogManager::kHeroine || name == cDialogManager::kDollPanel;
}

// Loads the model's scene into the form; false when there is no such model.
bool LoadDialogModel(cGameObject* form, const std::string& model) {
  cSceneResource* scene = cSceneResource::Find(model);
  if (!scene) return false;
  if (const cSceneNode* root = scene->GetRootNode()) form->Load(*root);
  // Released after Load, which reads the scene's root node. A scene without a root still counts as
  // found and leaves the form empty.
  cResourceManager::ReleaseResource(scene);
  return true;
}

void PostDialogAttachment(cGameObject* object, cGameObject* parent) {
  if (cSceneManager* manager = cSceneManager::Existing()) {
    // A null parent stands for the default camera, which only the scene manager can supply;
    // without a manager, an object with no parent stays unattached.
    if (!parent) parent = manager->GetDefaultCamera();
    manager->PostDeferred(object, parent, SharedPtr<cObjectHandler>());
  } else if (parent) {
    object->SetParent(parent, false);
  }
}

}  // namespace

cDialogManager::cDialogManager(cGameObject* layer) : cDialogManagerBase(kName, nullptr) {
  LoadDialogs();
  LoadDialogResource();
  CreateShadowForm();
  PostDialogAttachment(this, layer);
}

cDialogManager::~cDialogManager() = default;

// A listed simple form of that name serves only when it is a shadow form.
void cDialogManager::CreateShadowForm() {
  GameMainForm* screen = GetGameMainForm();
  cSimpleFormList* list = screen ? screen->GetSimpleFormList() : nullptr;
  if (list) m_shadow = dynamic_cast<DialogShadowForm*>(list->FindForm(DialogShadowForm::kFormName));
  if (m_shadow) return;
  // Held by a unique_ptr until the model has loaded, so the early return below frees the form;
  // release() then gives it up for the attachment.
  auto shadow = std::make_unique<DialogShadowForm>(DialogShadowForm::kFormName, nullptr);
  if (!LoadDialogModel(shadow.get(), DialogShadowForm::kFormName)) {
    DK_WARNING("cDialogManager: no model \"%s\", dialogs play without a shadow form", DialogShadowForm::kFormName);
    return;
  }
  m_shadow = shadow.release();
  // Its text panels are half of each line: they stand with the speakers.
  m_shadow->GetTransform().m_local.SetTranslation(0.0f, 0.0f, kLayerDepth);
  m_shadow->GetTransform().m_worldDirty = true;
  PostDialogAttachment(m_shadow, screen);
}

cGameForm* cDialogManager::GetSpeakerForm(const std::string& name) const {
  auto found = m_speakerForms.find(name);
  return found == m_speakerForms.end() ? nullptr : found->second;
}

void cDialogManager::CreateSpeakerForm(const std::string& name) {
  // One form serves all the phrases of a speaker, and is reused until DestroySpeakerForms.
  if (GetSpeakerForm(name)) return;
  auto* form = new cGameForm(name, this);
  m_speakerForms[name] = form;
  // The result is not checked: a speaker without a model keeps an empty form, so lookups by name
  // still find one.
  LoadDialogModel(form, "dialog_window_" + name);
  form->SetVisible(false);
  form->PrepareMaterials();
}

void cDialogManager::DestroySpeakerForms() {
  for (auto& [name, form] : m_speakerForms)
    if (form) form->DeleteLater();
  m_speakerForms.clear();
}

void cDialogManager::Show() {
  cGameForm::Show();
  cMatrix4 world;
  world.SetIdentity();
  world.SetTranslation(0.0f, 0.0f, kLayerDepth);
  GetTransform().SetWorldMatrix(world);
  m_readyToNext = m_inTransition = false;
  m_currentSpeaker = nullptr;
  m_clickables.clear();
  m_currentDialog.clear();
  // Zero arms the guard: OnInput drops presses while the value lies between 0 and
  // kInputGuardSeconds.
  m_inputGuard = 0.0f;
  m_phraseCount = 0;
  if (m_pendingGroup.empty() || m_pendingDialog.empty()) return;
  const std::string group = std::move(m_pendingGroup), dialog = std::move(m_pendingDialog);
  // A moved-from string has no specified value, so both are cleared explicitly. This happens
  // before StartDialog, which may store a new pending pair.
  m_pendingGroup.clear();
  m_pendingDialog.clear();
  StartDialog(group, dialog);
}

void cDialogManager::Hide() {
  cGameForm::Hide();
  HideSpeakers();
  m_queue.clear();
}

// Hidden or faded-out clickables neither block nor take a press.
bool cDialogManager::IsShownClickable(cGameObject* clickable) {
  return clickable->IsVisible() && clickable->GetTransform().GetAlpha() > 0.0001f;
}

// "main", which StartSpeaker plays alongside "move_in", is not in this list and so does not count
// as a transition.
bool cDialogManager::IsSpeakerInTransition(cGameForm* speaker) {
  for (const char* clip : {"dialogue_stop", "dialogue_start", "move_in", "move_out"})
    if (IsAnimationPlaying(speaker, clip)) return true;
  return false;
}

void cDialogManager::HideSpeakers() {
  for (cGameForm* speaker : m_speakers) speaker->SetVisible(false);
  // Only the on-screen list is emptied; the forms stay in m_speakerForms.
  m_speakers.clear();
}

void cDialogManager::StartDialog(const std::string& groupKey, const std::string& dialogName) {
  // A heroine's line is cut short in favour of the new dialog, while any other dialog still under
  // way makes the new request go unheeded. Once m_currentDialog is empty, the existing speaker
  // forms are reused.
  if (!m_speakerForms.empty()) {
    if (IsHeroineSpeaking())
      FinishPhrase();
    else if (!m_currentDialog.empty())
      return;
  }
  if (!IsVisible()) {
    m_pendingGroup = groupKey;
    m_pendingDialog = dialogName;
    return;
  }
  m_ignoreStartAnimation = true;
  m_skipShown = false;
  m_currentDialog = dialogName;
  const DialogEntry& entry = m_dialogs[groupKey][dialogName];
  // A copy, so that erasing phrases from the queue leaves the dialog table intact.
  m_queue = entry.phrases;
  m_blocking = entry.blocking;
  m_phraseCount = static_cast<int>(m_queue.size());
  // An empty dialog must not keep its name, or it would make a later StartDialog return early.
  if (m_queue.empty()) m_currentDialog.clear();
  for (const DialogPhrase& phrase : m_queue) {
    const std::string name = ResolveSpeaker(phrase);
    CreateSpeakerForm(name);
    cGameForm* speaker = GetSpeakerForm(name);
    // Each speaker enters once: phrases by A, B and A again bring in A and B, in that order.
    if (std::find(m_speakers.begin(), m_speakers.end(), speaker) != m_speakers.end()) continue;
    m_speakers.push_back(speaker);
    StartSpeaker(name, speaker);
  }
  m_inTransition = true;
  if (m_shadow) {
    // Follows the StartSpeaker calls, which show the shadow form, so a dialog begins with the skip
    // and continue controls off.
    m_shadow->ClearSkipUsed();
    m_shadow->ShowContinue(false);
    m_shadow->SetSkipVisible(false);
  }
  ReadyToNextPhrase();
}

// Brings one speaker of a starting dialog in with the first phrase's text.
void cDialogManager::StartSpeaker(const std::string& name, cGameForm* speaker) {
  const bool special = IsSpecialSpeakerName(name);
  if (special) {
    if (m_shadow) m_shadow->SetMode(0);
    // Lets OnInput accept a press that hits no clickable.
    m_clickContinues = true;
  }
  if (m_shadow) {
    m_shadow->Show();
    if (!special && m_shadow->GetSkip()) PlayAnimation(m_shadow->GetSkip()->GetParent(), "show_skip");
  }
  ShowTextOn(speaker, m_queue.front());
  speaker->Show();
  PlayAnimation(speaker, "move_in");
  PlayAnimation(speaker, "main");
  m_pendingVoice = m_queue.front().sound;
  const std::string anim = GetStringProperty(speaker, "anim");
  // A reused form may still name an earlier animation: for "smile", "smile_hide" is started and
  // put at its end at once. Emptying the property keeps this from being repeated for the next
  // dialog.
  if (!anim.empty()) {
    PlayAnimation(speaker, anim + "_hide");
    SetAnimationToEnd(speaker, anim + "_hide");
    SetStringPropertyFromString(speaker, "anim", std::string());
  }
  m_currentSingleAnim = m_queue.front().single_anim;
  // Overrides the value set by StartDialog: with the doll panel, OnInput ignores presses while
  // "dialogue_start" is playing on the manager.
  if (name == kDollPanel) m_ignoreStartAnimation = false;
}

// The speaker's own text object, else the shadow form's panel; true for the own.
bool cDialogManager::ShowTextOn(cGameForm* speaker, const DialogPhrase& phrase) {
  cGameObject* text = speaker->FindChildByPath("cloud/text");
  if (!text) text = speaker->FindChildRecursive("text");
  if (!text) {
    if (m_shadow) m_shadow->SetText(phrase.text);
    return false;
  }
  SetWideStringProperty(text, "text", phrase.text);
  // The line stands in the speaker's own cloud, so the shadow form's panels must not show a text
  // beside it.
  if (m_shadow) m_shadow->HideTextPanels();
  m_clickContinues = true;
  return true;
}

void cDialogManager::FinishPhrase() {
  EndLocationParts();
  // Has to come before DestroySpeakerForms, because m_speakers points to the same forms.
  HideSpeakers();
  m_currentSpeaker = nullptr;
  m_clickables.clear();
  m_queue.clear();
  m_currentDialog.clear();
  m_phraseCount = 0;
  DestroySpeakerForms();
}

// Milder than FinishPhrase: the queue and the speaker forms stay, but with the name cleared
// StartDialog no longer refuses another dialog.
void cDialogManager::ClearPortraits() {
  HideSpeakers();
  m_currentDialog.clear();
  m_phraseCount = 0;
}

void cDialogManager::ReadyToNextPhrase() {
  if (!m_readyToNext) DK_LOG("Dialog: ready to next phrase");
  m_readyToNext = true;
}

void cDialogManager::SkipPhrases() {
  const int queued = static_cast<int>(m_queue.size());
  // With five phrases queued and a keep count of 2, the first press drops three. A press with
  // those two left sets the count to 0 and drops nothing, and the one after that clears the queue.
  // With fewer queued than the count, nothing happens at all.
  if (m_skipKeepCount <= 0) {
    m_queue.clear();
  } else if (queued > m_skipKeepCount) {
    // The count stays: a second press with only those left drops nothing.
    m_queue.erase(m_queue.begin(), m_queue.begin() + (queued - m_skipKeepCount));
  } else if (queued == m_skipKeepCount) {
    m_skipKeepCount = 0;
  } else {
    return;
  }
  ReadyToNextPhrase();
}

bool cDialogManager::OnInput() {
  cGameForm::OnInput();
  if (m_inputGuard >= 0.0f && m_inputGuard <= kInputGuardSeconds) return false;
  if (!GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0)) return false;
  bool hit = false;
  for (cGameObject* clickable : m_clickables) {
    if (!IsShownClickable(clickable)) continue;
    // The pointer has to be over every shown clickable: a single miss drops the press, even when
    // m_clickContinues is set.
    if (!clickable->HitTestRecursive()) return false;
    // A hit counts only while the cursor is the "hand".
    if (GetCursorSystem()->GetCurrentName() == "hand") {
      if (cCursorManagerBase* cursor = GetGameMainForm() ? GetGameMainForm()->GetCursorManager() : nullptr)
        cursor->RequestCursorName("take");
      hit = true;
    }
  }
  if (!hit && !m_clickContinues) return false;
  if (!m_ignoreStartAnimation && IsAnimationPlaying(this, "dialogue_start")) return false;
  ReadyToNextPhrase();
  return false;
}

bool cDialogManager::HasPendingPhrases() {
  if (!m_queue.empty()) return true;
  // An empty queue is not yet the end: the dialog stays pending as long as a speaker is visible.
  return std::any_of(m_speakers.begin(), m_speakers.end(), [](cGameForm* s) { return s->IsVisible(); });
}

bool cDialogManager::IsLastPhraseDone() { return m_queue.empty() && HasPendingPhrases() && m_readyToNext; }

bool cDialogManager::IsHeroineSpeaking() {
  if (m_currentSpeaker) return m_currentSpeaker->GetName() == kHeroine;
  // Before a phrase has made its speaker current, the front of the queue decides.
  if (m_queue.empty()) return false;
  cGameForm* front = GetSpeakerForm(ResolveSpeaker(m_queue.front()));
  return front && front->GetName() == kHeroine;
}

bool cDialogManager::IsDollSpeaking() { return m_currentSpeaker && m_currentSpeaker->GetName() == kDollPanel; }

bool cDialogManager::IsOneLiner() {
  return m_phraseCount == 1 && m_currentSpeaker && m_currentSpeaker->GetName() != kDollPanel;
}

bool cDialogManager::IsWaiting() { return m_currentSpeaker && !m_readyToNext; }

bool cDialogManager::IsAnimating() {
  if (m_inTransition) return true;
  return std::any_of(m_speakers.begin(), m_speakers.end(), IsSpeakerInTransition);
}

bool cDialogManager::IsPointerOverClickable() {
  return std::any_of(m_clickables.begin(), m_clickables.end(),
                     [](cGameObject* c) { return IsShownClickable(c) && c->HitTestRecursive(); });
}

cDialogManager* GetDialogManager() {
  GameMainForm* screen = GetGameMainForm();
  // Null without a game screen, and also when the screen's manager is of another type.
  return screen ? dynamic_cast<cDialogManager*>(screen->GetDialogManager()) : nullptr;
}

void InstallDialogManagerCreator() {
  // Starts from the installed set and replaces only the dialog creator, so the other creators stay
  // in place.
  sGameScreenCreators creators = GetGameScreenCreators();
  creators.dialogs = [](cGameObject* layer) -> cDialogManagerBase* { return new cDialogManager(layer); };
  SetGameScreenCreators(std::move(creators));
}
