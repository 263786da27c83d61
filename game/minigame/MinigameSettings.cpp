/*
 * Connects the minigames to the settings, sound, log and scene services and keeps no state of its
 * own. Text lookups hand on the reference the settings return, without a copy. The sound helpers
 * fetch the player on each call and do nothing without one. Depth changes go through the same
 * translation setter as full moves, so both flag the world matrix.
 */
#include "minigame/MinigameSettings.h"

#include "foundation/Log.h"
#include "foundation/cVector3.h"
#include "hardcode/CustomLogicSettings.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectAnimation.h"
#include "scene/cGameObjectMotion.h"
#include "sound/cSoundPlayer.h"

const std::string& GetMinigameSoundName(const std::string& section, const std::string& id) {
  return GetCustomLogicSettings()->GetValue(section, "sound", id);
}

void PlayMinigameSoundLooped(const cSoundRef& sound) {
  // An unbound sound skips the player lookup, so the one null check below covers both cases.
  cSoundPlayer* player = sound ? GetSoundPlayer() : nullptr;
  if (player) player->PlaySound(sound, true, 0.0f, 1.0f);
}

void StopMinigameSound(const cSoundRef& sound, float fadeOut) {
  cSoundPlayer* player = sound ? GetSoundPlayer() : nullptr;
  if (player) player->StopSound(sound, fadeOut);
}

bool IsMinigameSoundPlaying(const cSoundRef& sound) {
  cSoundPlayer* player = sound ? GetSoundPlayer() : nullptr;
  return player && player->IsSoundPlaying(sound);
}

const std::string& GetMinigameParam(const std::string& section, const std::string& id) {
  return GetCustomLogicSettings()->GetValue(section, "param", id);
}

void WarnBadMinigameParameter(const std::string& minigame, const std::string& id) {
  DK_WARNING("Minigame \"%s\": bad parameter \"%s\"", minigame.c_str(), id.c_str());
}

void WarnMissingMinigameObject(const std::string& minigame, const std::string& name, bool error) {
  if (error)
    DK_ERROR("Minigame \"%s\": missing object \"%s\"", minigame.c_str(), name.c_str());
  else
    DK_WARNING("Minigame \"%s\": missing object \"%s\"", minigame.c_str(), name.c_str());
}

cVector3 GetObjectLocalTranslation(const cGameObject* object) {
  return object ? object->GetTransform().m_local.GetTranslation() : cVector3(0.0f, 0.0f, 0.0f);
}

void SetObjectLocalTranslation(cGameObject* object, const cVector3& translation) {
  if (!object) return;
  cTransform& transform = object->GetTransform();
  transform.m_local.SetTranslationRow(translation);
  transform.m_worldDirty = true;
}

bool IsObjectBusy(cGameObject* object) {
  return object && (object->GetAnimation().IsAnyPlaying() || object->GetMotion().IsAnyPlaying());
}

// Play comes first so that the clip is running when its position and direction are set. With
// fraction 0.25 it starts a quarter of the way in and runs back to its start.
void PlayClipBackFrom(cGameObject* object, const std::string& clip, float fraction) {
  if (!object) return;
  cGameObjectAnimation& animation = object->GetAnimation();
  animation.Play(clip);
  animation.SetProgress(clip, fraction);
  animation.SetForwardIfCurrent(clip, false);
}

// The translation (3, 4, 5) with z = -2 becomes (3, 4, -2). A null object reads as the origin,
// which the setter then drops.
void SetObjectLocalDepth(cGameObject* object, float z) {
  cVector3 translation = GetObjectLocalTranslation(object);
  translation.z = z;
  SetObjectLocalTranslation(object, translation);
}
