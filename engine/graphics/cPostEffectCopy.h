#pragma once
// A plain shader pass over the whole game viewport.

#include "graphics/cPostEffect.h"

class cPostEffectCopy : public cPostEffect {
 public:
  cPostEffectCopy();
  cRenderTexture* CreateTarget() override;
  void Apply(cRenderTexture* source, cRenderTexture* target) override;
};
