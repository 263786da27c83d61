#pragma once
// Lets forms, which sit below the sound library, play their open, close and
// music sounds through the sound player.

#include "scene/cGameForm.h"

class cFormSoundAdapter : public IFormSounds {
 public:
  void PlaySound(cResource* sound, bool loop, float fadeIn, float volume) override;
  void PlayMusic(cResource* sound, float fade, float volume, bool loop) override;
};
