#include "particles/MagicEmitters.h"

#include "particles/MagicEmitterResource.h"
#include "particles/cMagicEmitterObject.h"
#include "particles/cMagicLock.h"
#include "scene/cSceneManager.h"

void InitMagicEmitters() {
  RegisterMagicEmitterObjectType();
  RegisterMagicEmitterType();
  SingletoneBase::PlaceBefore(GetMagicLock(), GetSceneManager());
}
