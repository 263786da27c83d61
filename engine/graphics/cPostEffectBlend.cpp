/*
 * Draws the quad with the source on stage 0 and the second texture on stage 1, passing both
 * factors to the shader.
 */
#include "graphics/cPostEffectBlend.h"

#include "graphics/cDirectXTexture.h"

// The base constructor names the shader first, since Variable looks names up in its effect.
cPostEffectBlend::cPostEffectBlend()
    : cPostEffect("textureblender"),
      m_blendFactor1(Variable("g_BlendFactor1")),
      m_blendFactor2(Variable("g_BlendFactor2")) {}

cDirectXTexture* cPostEffectBlend::CreateTarget() {
  float w, h;
  GameRectSize(w, h);
  return NewTarget(uint32_t(w), uint32_t(h));
}

void cPostEffectBlend::Apply(cDirectXTexture* source, cDirectXTexture* target) {
  SelectTarget(target);
  ClampLinear(0);
  ClampLinear(1);
  m_blendFactor1.SetFloat(m_factor1);
  m_blendFactor2.SetFloat(m_factor2);
  Bind(0, source);
  Bind(1, m_second);
  DrawQuad();
  RestoreGameViewport();
}
