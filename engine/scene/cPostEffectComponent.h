#pragma once
// The drawing part of the "posteffect" and "motionblur" objects: captures
// what its object draws into a pooled render texture, runs the picture
// through the post effects named by the object's "effect" property and
// blends the result back by the object's alpha. Those types register only
// while the effects switch is on, so in this game it stays dormant.

#include <memory>
#include <string>
#include <vector>

#include "graphics/cPostEffectBlend.h"
#include "scene/cStillComponent.h"

class cPostEffect;
class cDirectXTexture;

class cPostEffectComponent : public cStillComponent {
 public:
  cPostEffectComponent();
  ~cPostEffectComponent() override;

  // Remembers the owner and follows its "effect" property.
  void SetOwner(cGameObject* owner) override;
  void Draw() override;

  // A comma-separated list of effect names; unknown names are skipped and
  // an empty part ends the list.
  void SetEffects(const std::string& text);
  // Pushes a pooled render target when enabled; the owner calls it before
  // drawing its children.
  bool BeginCapture();

  bool IsEnabled() const { return m_enabled; }
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  size_t GetEffectCount() const { return m_effects.size(); }
  cPostEffect* GetEffect(size_t i) const { return m_effects[i].get(); }
  cDirectXTexture* GetTarget(size_t i) const { return m_targets[i].get(); }
  cPostEffectBlend& GetBlend() { return m_blend; }

 private:
  void ClearChain();

  cGameObject* m_object = nullptr;
  std::vector<std::unique_ptr<cPostEffect>> m_effects;
  std::vector<std::unique_ptr<cDirectXTexture>> m_targets;
  cPostEffectBlend m_blend;
  bool m_enabled = true;
  bool m_capturing = false;
};
