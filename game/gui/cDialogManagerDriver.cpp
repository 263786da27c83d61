// The per-frame phrase driver of cDialogManager, with the voice, the
// animation lists and the movies it plays for each phrase.

#include <algorithm>
#include <vector>

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/TextEncoding.h"
#include "gui/DialogShadowForm.h"
#include "gui/cDialogManager.h"
#include "location/cLocationForm.h"
#include "resources/cResourceRef.h"
#include "scene/AnimationUtils.h"
#include "shell/GameMainForm.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

const char kDialogMoviePlay[] = "movie_play";

// The clip or a motion of that name is current somewhere below the object.
bool IsDialogClipCurrent(cGameObject* object, const std::string& name) {
  // A clip stays current after it has finished playing, and PlayOutSpeakers relies on that
  // difference.
  if (object->GetAnimation().IsCurrent(name)) return true;
  return subtree::Any(object, false, [&](cGameObject* o) { return o->GetMotion().GetCurrentName() == name; });
}

void PlayDialogAnimationList(const std::string& list, cGameObject* object) {
  std::vector<std::string> names;
  SplitString(list, ",", names);
  for (const std::string& name : names) PlayAnimation(object, name);
}

// Each clip is set to its end before it is stopped, so the object rests in its final pose, not
// halfway.
void StopDialogAnimationList(const std::string& list, cGameObject* object) {
  std::vector<std::string> names;
  SplitString(list, ",", names);
  for (const std::string& name : names) {
    SetAnimationToEnd(object, name);
    StopAnimation(object, name);
  }
}

void PlayDialogMovie(cGameObject* player, const std::string& movie) {
  SetStringPropertyFromString(player, "video", movie);
  SetAnimationLoop(player, kDialogMoviePlay, false);
  PlayAnimation(player, kDialogMoviePlay);
}

cGameObject* DialogInnermostLocation() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetInnermostLocation() : nullptr;
}

cGameObject* FindDialogSceneObject(cGameObject* location, const std::string& name) {
  return name.empty() ? nullptr : location->FindChildRecursive(name);
}

cSoundRef DialogVoice(const std::string& name) {
  cSoundRef sound;
  sound.SetByName(name);
  return sound;
}

}  // namespace

// One branch runs per update: a running transition holds the next phrase back, an empty queue
// leads to the ending, and otherwise the next phrase comes once the current one is done or no
// speaker is set. A paused screen returns first, so the input guard does not run down either. A
// dropped phrase ends the update; the one behind it is tried in the next.
void cDialogManager::Update(float dt) {
  GameMainForm* screen = GetGameMainForm();
  if (screen && screen->IsPaused()) return;
  m_inputGuard -= dt;
  cGameForm::Update(dt);
  if (m_inTransition)
    UpdateTransition();
  else if (m_queue.empty())
    UpdateEnd();
  else if ((m_readyToNext || !m_currentSpeaker) && !ShowNextPhrase())
    return;
  UpdateTail();
}

// m_inTransition is worked out afresh from the speakers, so it ends at once when there are none.
// The pending voice waits until the last speaker has finished moving, and its name is cleared so
// that it starts once.
void cDialogManager::UpdateTransition() {
  m_inTransition = std::any_of(m_speakers.begin(), m_speakers.end(), IsSpeakerInTransition);
  if (m_inTransition || m_pendingVoice.empty()) return;
  PlayVoice(m_pendingVoice);
  m_pendingVoice.clear();
}

// The order of the tests matters: PlayOutSpeakers starts clips, so it must not run before
// m_readyToNext is set. It is called again each update until it returns true, and only then is the
// dialog torn down.
void cDialogManager::UpdateEnd() {
  if (m_readyToNext && HasPendingPhrases() && PlayOutSpeakers()) StopDialog();
}

// Each speaker ends its transition, says "dialogue_stop" when it was the
// active one, then moves out; true once all are out.
bool cDialogManager::PlayOutSpeakers() {
  bool allOut = true;
  for (cGameForm* speaker : m_speakers) {
    if (IsAnimationPlaying(this, "dialogue_stop") || IsAnimationPlaying(speaker, "dialogue_start") ||
        IsAnimationPlaying(speaker, "move_out") || IsAnimationPlaying(speaker, "move_in")) {
      allOut = false;
    } else if (IsDialogClipCurrent(speaker, "dialogue_start") && !IsDialogClipCurrent(speaker, "move_out")) {
      // Here "dialogue_start" has finished but is still the current clip, which marks the speaker
      // as active. Once "dialogue_stop" has taken its place, a later update reaches the "move_out"
      // branch.
      PlayAnimation(speaker, "dialogue_stop");
      if (m_shadow) m_shadow->HideTextPanels();
      allOut = false;
    } else if (!IsDialogClipCurrent(speaker, "move_out")) {
      PlayAnimation(speaker, "move_out");
      // Asked again after the play call: if "move_out" did not become current, the speaker counts
      // as out and does not hold up the end.
      if (IsDialogClipCurrent(speaker, "move_out")) allOut = false;
    }
  }
  return allOut;
}

void cDialogManager::StopDialog() {
  DK_LOG("Dialog: stop");
  EndLocationParts();
  HideSpeakers();
  if (m_currentSpeaker) m_currentSpeaker->SetVisible(false);
  // The speaker and clickable pointers go before DestroySpeakerForms, since they point into those
  // forms. The null speaker also makes the UpdateTail that follows in the same Update return at
  // once.
  m_currentSpeaker = nullptr;
  m_clickables.clear();
  m_currentDialog.clear();
  m_phraseCount = 0;
  if (m_shadow) {
    m_shadow->Hide();
    m_shadow->SetSkipVisible(false);
  }
  DestroySpeakerForms();
  StopVoice();
}

// False when the phrase's speaker form is gone: the phrase is dropped.
bool cDialogManager::ShowNextPhrase() {
  const DialogPhrase phrase = m_queue.front();
  DK_LOG("Dialog: going next phrase, or no form (dialog top node is \"%s\")", WideToString(phrase.text).c_str());
  // Restarted for each phrase and counted down by Update: at 0.05 seconds an update, the 0.2
  // seconds last about four updates.
  m_inputGuard = kInputGuardSeconds;
  cGameForm* speaker = GetSpeakerForm(ResolveSpeaker(phrase));
  if (!speaker) {
    m_queue.erase(m_queue.begin());
    return false;
  }
  m_readyToNext = false;
  if (speaker != m_currentSpeaker) {
    if (m_currentSpeaker) PlayAnimation(m_currentSpeaker, "dialogue_stop");
    PlayAnimation(speaker, "dialogue_start");
  }
  PlayPhraseAnimations(speaker, phrase);
  PlayLocationParts(phrase);
  if (m_shadow) m_shadow->ShowBack(speaker->FindChildRecursive("background") == nullptr);
  m_currentSpeaker = speaker;
  // Cleared before the search so that the last speaker's clickables cannot keep skip and continue
  // hidden.
  m_clickables.clear();
  speaker->FindAllByName(m_clickables, "click");
  ShowTextOn(speaker, phrase);
  // A phrase without a sound passes an empty name, which silences the voice of the phrase before
  // it.
  PlayVoice(phrase.sound);
  m_queue.erase(m_queue.begin());
  if (!m_skipShown && m_shadow) m_shadow->SetSkipVisible(true);
  m_skipShown = true;
  if (m_shadow && m_shadow->GetContinue()) PlayAnimation(m_shadow->GetContinue()->GetParent(), "appear");
  return true;
}

void cDialogManager::PlayPhraseAnimations(cGameForm* speaker, const DialogPhrase& phrase) {
  // The last anim is kept on the form, so each speaker remembers its own while others talk. Going
  // from "happy" to "sad" plays "happy_hide" and "sad_show"; the same name again plays neither,
  // and an empty one only hides.
  const std::string previous = GetStringProperty(speaker, "anim");
  if (previous != phrase.anim) {
    if (!previous.empty()) PlayAnimation(speaker, previous + "_hide");
    if (!phrase.anim.empty()) PlayAnimation(speaker, phrase.anim + "_show");
    SetStringPropertyFromString(speaker, "anim", phrase.anim);
  }
  PlayDialogAnimationList(phrase.single_anim, speaker);
  m_currentSingleAnim = phrase.single_anim;
  PlayWindowVideo(speaker, m_currentSingleAnim);
}

void cDialogManager::PlayLocationParts(const DialogPhrase& phrase) {
  cGameObject* location = DialogInnermostLocation();
  if (!location) return;
  // The old animations and movie end first, while the members still hold their names; once
  // overwritten, there would be nothing to stop them by.
  if (!m_currentLocationAnim.empty()) StopDialogAnimationList(m_currentLocationAnim, location);
  m_currentLocationAnim = phrase.location_anim;
  PlayDialogAnimationList(m_currentLocationAnim, location);
  if (!m_sceneMovie.movie.empty()) {
    StopSceneMovie(location);
    // Puts savedAlpha back to -1, "nothing saved", so the next phrase cannot restore a still with
    // this one's values.
    m_sceneMovie = sSceneMovie();
  }
  m_sceneMovie.movie = phrase.scene_movie;
  m_sceneMovie.object = phrase.scene_object;
  m_sceneMovie.staticObject = phrase.scene_static;
  if (!m_sceneMovie.movie.empty()) StartSceneMovie(location);
}

// The location animation and scene movie of the phrase on screen end.
void cDialogManager::EndLocationParts() {
  cGameObject* location = DialogInnermostLocation();
  if (!location) return;
  if (!m_currentLocationAnim.empty()) StopDialogAnimationList(m_currentLocationAnim, location);
  if (m_sceneMovie.movie.empty()) return;
  StopSceneMovie(location);
  m_sceneMovie = sSceneMovie();
}

void cDialogManager::UpdateTail() {
  if (!m_currentSpeaker) return;
  const std::string& name = m_currentSpeaker->GetName();
  if (name == kHeroine || name == kDollPanel) {
    if (m_shadow) {
      // Repeated each update, which also undoes the skip button that ShowNextPhrase may just have
      // shown.
      m_shadow->SetSkipVisible(false);
      m_shadow->ShowContinue(false);
    }
    return;
  }
  if (m_currentSpeaker->GetState() == gfsWorking) UpdateSpeakerControls();
}

// Visible clickables take the place of skip and click-to-continue.
void cDialogManager::UpdateSpeakerControls() {
  std::string cursorName = "cursor";
  bool hasClickables = false;
  for (cGameObject* clickable : m_clickables) {
    if (!IsShownClickable(clickable)) continue;
    hasClickables = true;
    if (clickable->HitTestRecursive()) cursorName = "hand";
  }
  GameMainForm* screen = GetGameMainForm();
  if (cCursorManagerBase* cursor = screen ? screen->GetCursorManager() : nullptr) cursor->RequestCursorName(cursorName);
  if (!m_shadow) return;
  // The queue no longer holds the phrase on screen. With a keep count of 2, skip shows while two
  // or more phrases wait and goes when one is left; 0 or less sets no limit.
  const bool skipAllowed = m_skipKeepCount <= 0 || static_cast<int>(m_queue.size()) >= m_skipKeepCount;
  m_shadow->SetSkipVisible(!hasClickables && skipAllowed);
  m_shadow->ShowContinue(!hasClickables && !m_readyToNext && !m_inTransition);
}

void cDialogManager::PlayVoice(const std::string& name) {
  cSoundPlayer* player = GetSoundPlayer();
  // A repeat of the current name lets the voice run on. StopVoice below works from m_currentVoice,
  // so it must come before the new name is stored.
  if (name == m_currentVoice || !player) return;
  if (!m_currentVoice.empty() && player->IsSoundPlaying(DialogVoice(m_currentVoice))) StopVoice();
  m_currentVoice = name;
  if (name.empty()) return;
  const cSoundRef sound = DialogVoice(name);
  if (sound) player->PlaySound(sound, false, 0.0f, 1.0f);
}

void cDialogManager::StopVoice() {
  if (m_currentVoice.empty()) return;
  if (cSoundPlayer* player = GetSoundPlayer()) player->StopSound(DialogVoice(m_currentVoice), 0.1f);
  m_currentVoice.clear();
}

void cDialogManager::StartSceneMovie(cGameObject* location) {
  if (cGameObject* still = FindDialogSceneObject(location, m_sceneMovie.staticObject)) {
    cColorRGBA colour = still->GetTransform().m_color;
    // The still is made transparent, not removed: an alpha of 0.8 is saved here, becomes 0 during
    // the movie and returns to 0.8 in RestoreSceneStatic.
    m_sceneMovie.savedAlpha = colour.a;
    m_sceneMovie.savedVisible = still->IsVisible();
    colour.a = 0.0f;
    still->GetTransform().SetColor(colour);
  }
  if (cGameObject* object = FindDialogSceneObject(location, m_sceneMovie.object)) {
    object->SetVisible(true);
    PlayDialogMovie(object, m_sceneMovie.movie);
  }
}

void cDialogManager::StopSceneMovie(cGameObject* location) {
  if (cGameObject* object = FindDialogSceneObject(location, m_sceneMovie.object)) {
    StopAnimation(object, kDialogMoviePlay);
    object->SetVisible(false);
  }
  RestoreSceneStatic(location);
}

// The still keeps its own tint: only its alpha was taken.
void cDialogManager::RestoreSceneStatic(cGameObject* location) {
  cGameObject* still = FindDialogSceneObject(location, m_sceneMovie.staticObject);
  if (!still || m_sceneMovie.savedAlpha < 0.0f) return;
  cColorRGBA colour = still->GetTransform().m_color;
  colour.a = m_sceneMovie.savedAlpha;
  still->GetTransform().SetColor(colour);
  still->SetVisible(m_sceneMovie.savedVisible);
}

void cDialogManager::PlayWindowVideo(cGameForm* speaker, const std::string& list) {
  std::vector<std::string> pieces;
  SplitString(list, ",", pieces);
  cGameObject* video = speaker->FindChildRecursive("video");
  if (pieces.empty() || !video) return;
  // Only the first name is used as the movie: "wave,nod" gives "wave", though both were already
  // played as animations.
  PlayDialogMovie(video, pieces.front());
}
