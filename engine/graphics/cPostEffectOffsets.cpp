/*
 * Shrinks a picture by drawing it as one quad through the "downsample4" effect, whose shader gets
 * four sampling offsets recomputed from the source's size on each Apply.
 */
#include "graphics/cPostEffectOffsets.h"

#include "graphics/cDirectXTexture.h"

cPostEffectOffsets::cPostEffectOffsets()
    : cPostEffect("downsample4"), m_textureOffsets(Variable("g_TextureOffsets")) {}

cDirectXTexture* cPostEffectOffsets::CreateTarget() {
  platform::sRdViewport v = GameViewport();
  return NewTarget(v.width >> 2, v.height >> 2);
}

void cPostEffectOffsets::Apply(cDirectXTexture* source, cDirectXTexture* target) {
  SelectTarget(target);
  float w = source ? float(source->GetWidth()) : 1.0f, h = source ? float(source->GetHeight()) : 1.0f;
  // Offsets are two source texels in texture coordinates: 2 / 256 = 0.0078125 for a width of 256.
  const cDirectXShaderVariable::sFloat2 offsets[4] = {{0, 0}, {2 / w, 0}, {0, 2 / h}, {2 / w, 2 / h}};
  m_textureOffsets.SetFloat2Array(offsets, 4);
  Bind(0, source);
  ClampLinear(0);
  DrawQuad();
  RestoreGameViewport();
}
