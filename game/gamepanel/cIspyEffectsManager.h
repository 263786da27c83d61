#pragma once
// The sparkles of a hidden-object scene: objects named "ispyeffect" or
// "ispyeffect_N" (or their "hog_effect" child). Those with an "emitter"
// child loop "main" once the location works; the one under the mouse shows
// its eye ("hog_eye_appear", "hog_eye_disappear" when the mouse leaves).
// One per location form, as its child; effects are held by weak handle.

#include <vector>

#include "scene/cGameObject.h"

class cIspyEffectsManager : public cGameObject {
 public:
  explicit cIspyEffectsManager(cGameObject* form);

  // Appends the effects under the root (numbered ones first).
  void CollectEffects(cGameObject* root);
  // HideEye, then forgets every effect.
  void Clear();
  void StartEffects();
  // Hover, then the base's input.
  bool OnInput() override;
  void ShowEye();
  void HideEye();

  std::vector<cGameObject*> GetEffects() const;
  cGameObject* GetHoveredEffect() const { return m_hovered.Get(); }

 private:
  static bool IsEffectHit(cGameObject* effect);
  bool HasEffect(const cGameObject* object) const;

  std::vector<cGameObjectHandle> m_effects;
  cGameObjectHandle m_hovered;
};
