#pragma once
// Four-tap down-sampling filter, at a quarter of the game viewport in each
// direction.

#include "graphics/cPostEffect.h"

class cPostEffectOffsets : public cPostEffect {
 public:
  cPostEffectOffsets();
  cRenderTexture* CreateTarget() override;
  void Apply(cRenderTexture* source, cRenderTexture* target) override;

 private:
  cDirectXShaderVariable m_textureOffsets;
};
