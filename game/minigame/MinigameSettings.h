#pragma once
// What the minigames share: their sounds and parameters from the logic
// settings section named by the minigame's id, the warnings about bad data
// in one wording, moving an object by its local translation and asking
// whether it still plays. Main thread only.

#include <string>

#include "resources/cResourceRef.h"

class cGameObject;
struct cVector3;

// The "sound" name of that id; empty when the settings lack it.
const std::string& GetMinigameSoundName(const std::string& section, const std::string& id);
// The sound of that id in the section (an id the settings lack binds
// nothing), into a cSoundRef or the base's final sound.
template <class SoundRef>
void BindMinigameSound(SoundRef& sound, const std::string& section, const std::string& id) {
  sound.SetByName(GetMinigameSoundName(section, id));
}
// Looping from the start at full volume; nothing when not bound.
void PlayMinigameSoundLooped(const cSoundRef& sound);
// Stopped, at once or fading out over that many seconds; nothing when not
// bound.
void StopMinigameSound(const cSoundRef& sound, float fadeOut = 0.0f);
// Bound and playing (fading in or out counts).
bool IsMinigameSoundPlaying(const cSoundRef& sound);
// The "param" text of that id; empty when the settings lack it.
const std::string& GetMinigameParam(const std::string& section, const std::string& id);
// Minigame "<minigame>": bad parameter "<id>" (a warning).
void WarnBadMinigameParameter(const std::string& minigame, const std::string& id);
// Minigame "<minigame>": missing object "<name>" (a warning, or an error when
// the minigame cannot be played at all).
void WarnMissingMinigameObject(const std::string& minigame, const std::string& name, bool error = false);

// The object's local translation; the origin for a null object.
cVector3 GetObjectLocalTranslation(const cGameObject* object);
// A clip or a motion plays on the object; false for a null object.
bool IsObjectBusy(cGameObject* object);
// The keyframe clip runs backwards from that fraction of its length (0 at
// once at its start); the motion of that name is left alone. Nothing for a
// null object.
void PlayClipBackFrom(cGameObject* object, const std::string& clip, float fraction);
// Only the depth of the object's local translation changes (flagged);
// nothing for a null object.
void SetObjectLocalDepth(cGameObject* object, float z);
// Advances the animator (record.*member) of every record by dt; true while
// any of them still plays.
template <class Records, class Member>
bool AdvanceRecordAnimators(Records& records, Member member, float dt) {
  bool playing = false;
  for (auto& record : records) {
    auto& animator = record.*member;
    animator.Update(dt);
    playing = playing || animator.m_playing;
  }
  return playing;
}
// Rewrites the translation row of the object's local matrix and flags it;
// nothing for a null object.
void SetObjectLocalTranslation(cGameObject* object, const cVector3& translation);
