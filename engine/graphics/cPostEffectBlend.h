#pragma once
// Blend of two pictures by two factors; the post-effect component uses it to
// lay the processed picture over the captured one.

#include "graphics/cPostEffect.h"

class cPostEffectBlend : public cPostEffect {
 public:
  cPostEffectBlend();
  cDirectXTexture* CreateTarget() override;
  void Apply(cDirectXTexture* source, cDirectXTexture* target) override;

  void SetFactors(float first, float second) {
    m_factor1 = first;
    m_factor2 = second;
  }
  float GetFactor1() const { return m_factor1; }
  float GetFactor2() const { return m_factor2; }
  void SetSecondTexture(cDirectXTexture* texture) { m_second = texture; }
  cDirectXTexture* GetSecondTexture() const { return m_second; }

 private:
  cDirectXShaderVariable m_blendFactor1;
  cDirectXShaderVariable m_blendFactor2;
  float m_factor1 = 0.5f;
  float m_factor2 = 0.5f;
  cDirectXTexture* m_second = nullptr;
};
