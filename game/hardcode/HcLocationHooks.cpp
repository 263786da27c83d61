/*
 * Moves a beam object with the cursor and runs a cut clip on the scene root while the cursor is
 * over an area. Both do their work in the input pass. The blades need OnLocationStart first: it
 * finds the area, and until then the null area counts as not hovered.
 */
#include "hardcode/HcLocationHooks.h"

#include "foundation/cRay.h"
#include "hardcode/PuzzleHelpers.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"

namespace {
constexpr const char* kBladesClip = "cut_close";
}  // namespace

bool FlashlightHardcode::OnInput() {
  cGameObject* parent = GetParent();
  if (!parent) return false;
  const cRay ray = parent->GetLocalPickRay();
  // Only x and y of the translation row change, so the depth stays; the dirty flag marks the world
  // matrix as out of date.
  cTransform& transform = GetTransform();
  transform.m_local.m[3][0] = ray.origin.x;
  transform.m_local.m[3][1] = ray.origin.y;
  transform.m_worldDirty = true;
  return false;
}

cGameObject* HcL4Blades::SceneRoot() const {
  cLocationForm* owner = GetOwner();
  return owner ? owner->GetSceneRoot() : nullptr;
}

void HcL4Blades::OnLocationStart() {
  if (cGameObject* root = SceneRoot()) {
    // Started and stopped at once on both players, so the location does not open with a cut
    // running.
    root->GetAnimation().Play(kBladesClip);
    root->GetMotion().Play(kBladesClip);
    root->GetAnimation().Stop(kBladesClip);
    root->GetMotion().StopIfCurrent(kBladesClip);
  }
  m_clickArea = FindChildRecursive("click_area");
}

// No button: passing over the area is enough; a running cut is not restarted.
bool HcL4Blades::OnInput() {
  cGameObject* root = SceneRoot();
  if (root && IsMouseOverShape(m_clickArea) && !IsAnimationPlaying(root, kBladesClip)) PlayAnimation(root, kBladesClip);
  return cHardcodeLogic::OnInput();
}
