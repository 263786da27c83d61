/*
 * Shared steps from which the concrete effects build their Apply: select a target, set the
 * samplers and shader variables, bind textures, draw the quad, then restore the game viewport.
 * Most helpers reach the current graphics object themselves and do nothing or return zeros when
 * there is none.
 */
#include "graphics/cPostEffect.h"

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cEffect.h"
#include "graphics/cFullScreenQuad.h"
#include "graphics/cResourceShader.h"

cPostEffect::cPostEffect(const char* shaderName) { m_shader.SetByNameS(shaderName); }

cPostEffect::~cPostEffect() = default;

cEffect* cPostEffect::GetEffect() const { return m_shader ? m_shader->GetEffect() : nullptr; }

cDirectXShaderVariable cPostEffect::Variable(const char* name) const {
  return cDirectXShaderVariable::Find(GetEffect(), name);
}

// Shader variables and textures must be set beforehand. The effect is fetched once, so the one
// that gets the parameters is also the one ended after the quad.
void cPostEffect::DrawQuad() {
  cEffect* effect = GetEffect();
  if (effect) effect->ApplyStandardParameters();
  GetFullScreenQuad()->Draw(true);
  if (effect) effect->End();
}

void cPostEffect::SelectTarget(cDirectXTexture* target) {
  if (cGraphics* g = cGraphics::Current()) g->SetRenderTarget(target);
}

// Clamping keeps samples beyond the picture's edge from wrapping round to the opposite side.
void cPostEffect::ClampLinear(int stage) {
  if (cGraphics* g = cGraphics::Current())
    g->SetSamplerState(stage, g->GetSamplerState(cSamplerState(platform::addrClamp, platform::addrClamp,
                                                               cSamplerState::kLinear)));
}

void cPostEffect::Bind(int stage, cDirectXTexture* texture) {
  if (texture)
    texture->Bind(stage);
  else
    cDirectXTexture::UnbindTexture(stage);
}

// Without a device (tools, tests of scene logic) the target stays empty, as
// every render target would: nothing worth a log line.
cDirectXTexture* cPostEffect::NewTarget(uint32_t width, uint32_t height) {
  // The texture object is returned even without a device, so callers get a pointer either way and
  // take charge of it.
  auto* texture = new cDirectXTexture();
  if (cGraphics::Device())
    texture->CreateEmpty(width, height, cTextureFormat::kA8R8G8B8, cDirectXTexture::kPoolDefault, true);
  return texture;
}

void cPostEffect::RestoreGameViewport() {
  if (cGraphics* g = cGraphics::Current()) g->ApplyGameViewport();
}

platform::sRdViewport cPostEffect::GameViewport() { return cGraphics::CurrentGameViewport(); }

void cPostEffect::GameRectSize(float& width, float& height) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  width = g ? float(g->GetGameRect()[2]) : 0.0f;
  height = g ? float(g->GetGameRect()[3]) : 0.0f;
}
