#pragma once
// A plain shader pass over the whole game viewport.

#include "graphics/cPostEffect.h"

class cPostEffectCopy : public cPostEffect {
 public:
  cPostEffectCopy();
  cDirectXTexture* CreateTarget() override;
  void Apply(cDirectXTexture* source, cDirectXTexture* target) override;
};
