/*
 * Computes five weights and texel offsets along one axis, hands them to the shader and draws the
 * source through it. A full blur takes two passes, one object per axis, the second reading the
 * first's target.
 */
#include "graphics/cPostEffectBlur.h"

#include <cmath>

#include "graphics/cDirectXTexture.h"

cPostEffectBlur::cPostEffectBlur(bool horizontal)
    : cPostEffect("gaussblur"),
      m_verticesOffset(Variable("g_VerticesOffset")),
      m_sampleOffsets(Variable("g_SampleOffsets")),
      m_sampleWeights(Variable("g_SampleWeights")),
      m_horizontal(horizontal) {}

cDirectXTexture* cPostEffectBlur::CreateTarget() {
  platform::sRdViewport v = GameViewport();
  // A 1280 by 720 viewport gives a 320 by 180 target.
  return NewTarget(v.width >> 2, v.height >> 2);
}

void cPostEffectBlur::Weights(float out[kTaps]) {
  float sum = 0.0f;
  for (int k = 0; k < kTaps; ++k) {
    float x = float(k - 2);
    // The divisor is 2 * 0.8 * 0.8. Raw values of about 0.044, 0.458, 1, 0.458, 0.044 sum to
    // 2.004, so the centre weight becomes about 0.499.
    out[k] = std::exp(-x * x / 1.28f);
    sum += out[k];
  }
  for (int k = 0; k < kTaps; ++k) out[k] /= sum;
}

void cPostEffectBlur::Apply(cDirectXTexture* source, cDirectXTexture* target) {
  float w = source ? float(source->GetWidth()) : 1.0f, h = source ? float(source->GetHeight()) : 1.0f;
  float weights[kTaps];
  Weights(weights);
  float weights4[kTaps][4];
  cDirectXShaderVariable::sFloat2 offsets[kTaps];
  for (int k = 0; k < kTaps; ++k) {
    float x = float(k - 2);
    // Steps are whole source texels: at width 320 the outermost taps lie at -0.00625 and 0.00625.
    offsets[k] = m_horizontal ? cDirectXShaderVariable::sFloat2{x / w, 0} : cDirectXShaderVariable::sFloat2{0, x / h};
    for (float& c : weights4[k]) c = weights[k];
  }
  SelectTarget(target);
  ClampLinear(0);
  float tw, th;
  if (target) {
    tw = float(target->GetWidth());
    th = float(target->GetHeight());
  } else {
    GameRectSize(tw, th);
  }
  m_verticesOffset.SetFloat2({-0.5f / tw, 0.5f / th});
  m_sampleOffsets.SetFloat2Array(offsets, kTaps);
  m_sampleWeights.SetVectorArray(weights4, kTaps);
  Bind(0, source);
  DrawQuad();
  RestoreGameViewport();
}
