#pragma once
// Four-tap down-sampling filter, at a quarter of the game viewport in each
// direction.

#include "graphics/cPostEffect.h"

class cPostEffectOffsets : public cPostEffect {
 public:
  cPostEffectOffsets();
  cDirectXTexture* CreateTarget() override;
  void Apply(cDirectXTexture* source, cDirectXTexture* target) override;

 private:
  cDirectXShaderVariable m_textureOffsets;
};
