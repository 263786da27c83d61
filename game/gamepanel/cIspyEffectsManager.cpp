/*
 * Gathers the "ispyeffect" objects below a form as handles, loops the motion of those with an
 * emitter, and plays an appear or disappear clip as the cursor enters or leaves one. One effect at
 * most is hovered, and ShowEye and HideEye both act on that handle.
 */
#include "gamepanel/cIspyEffectsManager.h"

#include "scene/AnimationUtils.h"

namespace {

constexpr const char* kIspyEffectName = "ispyeffect";
constexpr const char* kIspyEffectMain = "main";

}  // namespace

cIspyEffectsManager::cIspyEffectsManager(cGameObject* form) : cGameObject("ispy effects manager", form) {
  if (form) CollectEffects(form);
}

void cIspyEffectsManager::CollectEffects(cGameObject* root) {
  if (!root) return;
  std::vector<cGameObject*> found;
  root->CollectNumberedDescendants(found, std::string(kIspyEffectName) + "_", 0);
  cGameObject* plain = root->FindChildRecursive(kIspyEffectName);
  for (cGameObject* effect : found)
    if (!HasEffect(effect)) m_effects.push_back(effect->GetHandle());
  if (plain && !HasEffect(plain)) m_effects.push_back(plain->GetHandle());
  // An effect with a "hog_effect" child is replaced by that child. HasEffect therefore also
  // compares the parent, or a second collection would add the outer object again.
  for (cGameObjectHandle& handle : m_effects)
    if (cGameObject* inner = handle.Get() ? handle.Get()->FindChild("hog_effect") : nullptr) handle = inner->GetHandle();
}

bool cIspyEffectsManager::HasEffect(const cGameObject* object) const {
  for (const cGameObjectHandle& handle : m_effects) {
    const cGameObject* effect = handle.Get();
    if (effect == object || (effect && effect->GetParent() == object && effect->GetName() == "hog_effect")) return true;
  }
  return false;
}

void cIspyEffectsManager::Clear() {
  // Done before the list is emptied, since OnInput visits listed effects only and would never hide
  // this eye afterwards.
  HideEye();
  m_effects.clear();
}

std::vector<cGameObject*> cIspyEffectsManager::GetEffects() const {
  std::vector<cGameObject*> effects;
  for (const cGameObjectHandle& handle : m_effects)
    if (cGameObject* effect = handle.Get()) effects.push_back(effect);
  return effects;
}

void cIspyEffectsManager::StartEffects() {
  for (cGameObject* effect : GetEffects()) {
    if (!effect->FindChild("emitter")) continue;
    effect->GetAnimation().SetLoop(kIspyEffectMain, true);
    effect->GetMotion().SetLoop(kIspyEffectMain, true);
    effect->GetMotion().Play(kIspyEffectMain);
  }
}

bool cIspyEffectsManager::IsEffectHit(cGameObject* effect) {
  for (cGameObject* object = effect; object; object = object->GetParent())
    if (!object->IsVisible()) return false;
  return effect->GetTransform().m_shape.HitTest(effect->GetLocalPickRay());
}

bool cIspyEffectsManager::OnInput() {
  cGameObject* first = nullptr;
  for (cGameObject* effect : GetEffects()) {
    if (!first && IsEffectHit(effect)) {
      first = effect;
      // Acts only on a change of effect, so the appear clip isn't restarted on each call. Where
      // effects overlap, the first in the list wins.
      if (effect != m_hovered.Get()) {
        // Must precede the assignment, because HideEye plays its clip on the old handle and then
        // resets it.
        HideEye();
        m_hovered = effect->GetHandle();
        ShowEye();
      }
    } else if (effect == m_hovered.Get()) {
      HideEye();
    }
  }
  return cGameObject::OnInput();
}

void cIspyEffectsManager::ShowEye() {
  if (cGameObject* effect = m_hovered.Get()) PlayAnimation(effect, "hog_eye_appear");
}

void cIspyEffectsManager::HideEye() {
  if (cGameObject* effect = m_hovered.Get()) PlayAnimation(effect, "hog_eye_disappear");
  m_hovered.Reset();
}
