#pragma once
// Blend of two pictures by two factors; the post-effect component uses it to
// lay the processed picture over the captured one.

#include "graphics/cPostEffect.h"

class cPostEffectBlend : public cPostEffect {
 public:
  cPostEffectBlend();
  cRenderTexture* CreateTarget() override;
  void Apply(cRenderTexture* source, cRenderTexture* target) override;

  void SetFactors(float first, float second) {
    m_factor1 = first;
    m_factor2 = second;
  }
  float GetFactor1() const { return m_factor1; }
  float GetFactor2() const { return m_factor2; }
  void SetSecondTexture(cRenderTexture* texture) { m_second = texture; }
  cRenderTexture* GetSecondTexture() const { return m_second; }

 private:
  cDirectXShaderVariable m_blendFactor1;
  cDirectXShaderVariable m_blendFactor2;
  float m_factor1 = 0.5f;
  float m_factor2 = 0.5f;
  cRenderTexture* m_second = nullptr;
};
