#include "graphics/cPostEffectCopy.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cRenderTexture.h"

cPostEffectCopy::cPostEffectCopy() : cPostEffect("pe_motionblur") {}

cRenderTexture* cPostEffectCopy::CreateTarget() {
  platform::sRdViewport v = GameViewport();
  return new cRenderTexture(v.width, v.height, false);
}

void cPostEffectCopy::Apply(cRenderTexture* source, cRenderTexture* target) {
  SelectTarget(target);
  if (cDirectXGraphics* g = cDirectXGraphics::Existing())
    g->Clear(platform::kClearTarget | platform::kClearZBuffer | platform::kClearStencil, 0x00000000, 1.0f, 0);
  ClampLinear(0);
  Bind(0, source);
  DrawQuad();
  RestoreGameViewport();
}
