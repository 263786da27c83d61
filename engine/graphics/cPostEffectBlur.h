#pragma once
// Gaussian blur along one axis: five taps of standard deviation 0.8, at a
// quarter of the game viewport in each direction.

#include "graphics/cPostEffect.h"

class cPostEffectBlur : public cPostEffect {
 public:
  static constexpr int kTaps = 5;

  explicit cPostEffectBlur(bool horizontal);
  cDirectXTexture* CreateTarget() override;
  void Apply(cDirectXTexture* source, cDirectXTexture* target) override;

  // The normalised weights of the five taps.
  static void Weights(float out[kTaps]);
  bool IsHorizontal() const { return m_horizontal; }

 private:
  cDirectXShaderVariable m_verticesOffset;
  cDirectXShaderVariable m_sampleOffsets;
  cDirectXShaderVariable m_sampleWeights;
  bool m_horizontal;
};
