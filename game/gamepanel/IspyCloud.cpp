/*
 * Stops render collection for the object and its children in expert mode; without a profile it
 * draws.
 */
#include "gamepanel/IspyCloud.h"

#include "shell/cGameProfile.h"

void IspyCloud::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) {
  const cGameProfile* profile = GetCurrentGameProfile();
  if (profile && profile->IsExpertMode()) return;
  cGameObject::CollectRenderables(entries, camera);
}
