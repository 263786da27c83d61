#pragma once
// One effect object of a location: hidden until its delay has run out, then
// shown with its animation (and motion) of that name and an optional sound,
// and deleted once they have ended. Held weakly: an object deleted by
// someone else ends the effect.

#include <string>

#include "resources/cResourceRef.h"
#include "scene/cGameObjectHandle.h"
#include "sound/cResourceSound.h"

class cGameObject;

struct cTimedEffect {
  cTimedEffect() = default;
  explicit cTimedEffect(cGameObject* effectObject);

  cGameObjectHandle object;
  // Chosen by the caller so that it can remove its effects together.
  int group = -1;
  // Seconds until the effect starts; running once below 0.
  float delay = 0.0f;
  // Empty: the effect lasts while anything plays on the object.
  std::string animation;
  cSoundRef sound;
};
