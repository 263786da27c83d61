/*
 * Draws the source through one shader into a cleared target as large as the game viewport.
 */
#include "graphics/cPostEffectCopy.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"

cPostEffectCopy::cPostEffectCopy() : cPostEffect("pe_motionblur") {}

cDirectXTexture* cPostEffectCopy::CreateTarget() {
  platform::sRdViewport v = GameViewport();
  return NewTarget(v.width, v.height);
}

void cPostEffectCopy::Apply(cDirectXTexture* source, cDirectXTexture* target) {
  SelectTarget(target);
  // Clear acts on the current render target, so it has to follow SelectTarget and precede the
  // quad.
  if (cDirectXGraphics* g = cDirectXGraphics::Existing())
    g->Clear(platform::kClearTarget | platform::kClearZBuffer | platform::kClearStencil, 0x00000000, 1.0f, 0);
  ClampLinear(0);
  Bind(0, source);
  DrawQuad();
  RestoreGameViewport();
}
