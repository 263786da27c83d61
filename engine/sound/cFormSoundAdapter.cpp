#include "sound/cFormSoundAdapter.h"

#include "resources/cResource.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// Forms hold their sounds as plain resources; the player takes sound handles.
cSoundRef ToSoundRef(cResource* sound) {
  cSoundRef ref;
  if (sound) ref.SetByName(sound->GetName());
  return ref;
}

}  // namespace

void cFormSoundAdapter::PlaySound(cResource* sound, bool loop, float fadeIn, float volume) {
  // A form without the sound leaves the player alone: it is not for other
  // threads, and the start-up loading thread shows forms that have none.
  if (!sound) return;
  GetSoundPlayer()->PlaySound(ToSoundRef(sound), loop, fadeIn, volume);
}

void cFormSoundAdapter::PlayMusic(cResource* sound, float, float volume, bool loop) {
  cSoundPlayer* player = GetSoundPlayer();
  player->PlayMusic(ToSoundRef(sound), player->m_musicFadeTime, volume, loop);
}
