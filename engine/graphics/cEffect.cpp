/*
 * Drives one effect through pass 0. The constructor looks up technique handles and shader
 * variables by name once, and later calls write through those cached handles.
 * ApplyStandardParameters copies the colour, stage matrices and transforms into the effect and
 * then calls Begin, which picks a technique, opens the effect and opens the pass. A Begin that
 * returned true is paired with End once the drawing is done.
 */
#include "graphics/cEffect.h"

#include <algorithm>

#include "foundation/cMatrix3.h"
#include "graphics/cDirectXLight.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"

const char* cEffect::LightTechniqueName(int lights) {
  static const char* const kNames[] = {"Lights0", "Lights1", "Lights2", "Lights3", "Lights4"};
  // Both ends are valid counts, so a maximum of 4 lights needs five names; other values give null.
  return lights >= 0 && lights <= kMaxLights ? kNames[lights] : nullptr;
}

const char* cEffect::TextureMatrixName(int stage) {
  static const char* const kNames[] = {"g_TextureMatrix0", "g_TextureMatrix1", "g_TextureMatrix2",
                                       "g_TextureMatrix3", "g_TextureMatrix4", "g_TextureMatrix5",
                                       "g_TextureMatrix6", "g_TextureMatrix7"};
  return stage >= 0 && stage < kStages ? kNames[stage] : nullptr;
}

cEffect::cEffect(std::unique_ptr<cEffectInterface> effect) : m_effect(std::move(effect)) {
  cEffectInterface* e = m_effect.get();
  // Leaves the technique handles null; SelectTechnique, Begin and End each test m_effect for this
  // case.
  if (e == nullptr) return;
  m_defaultTechnique = e->GetTechniqueByName(kDefaultTechnique);
  m_perLightTechnique = e->GetTechniqueByName(kPerLightTechnique);
  for (int i = 0; i <= kMaxLights; ++i) m_lightTechniques[i] = e->GetTechniqueByName(LightTechniqueName(i));
  m_lightPositions = cDirectXShaderVariable::Find(e, "g_LightPositions");
  m_lightColors = cDirectXShaderVariable::Find(e, "g_LightColors");
  for (int s = 0; s < kStages; ++s) m_textureMatrices[s] = cDirectXShaderVariable::Find(e, TextureMatrixName(s));
  m_world = cDirectXShaderVariable::Find(e, "g_World");
  m_view = cDirectXShaderVariable::Find(e, "g_View");
  m_projection = cDirectXShaderVariable::Find(e, "g_Projection");
  m_worldViewProjection = cDirectXShaderVariable::Find(e, "g_WorldViewProjection");
  m_viewProjection = cDirectXShaderVariable::Find(e, "g_ViewProjection");
  m_color = cDirectXShaderVariable::Find(e, "g_Color");
}

cEffect::~cEffect() = default;

void cEffect::SelectTechnique() {
  if (!m_effect) return;
  cEffectInterface::Handle technique = m_defaultTechnique;
  cGraphics* graphics = cGraphics::Current();
  if (technique == m_perLightTechnique && graphics != nullptr && graphics->GetLighting()) {
    int n = std::min(cDirectXLight::GetEnabledCount(), kMaxLights);
    // Steps down to the nearest variant the effect has: with 3 lights enabled and no Lights3,
    // Lights2 is chosen and just two positions and colours are uploaded. If no variant exists, the
    // default technique stays.
    for (int i = n; i >= 0; --i) {
      if (m_lightTechniques[i] == nullptr) continue;
      if (i > 0) {
        m_lightPositions.SetVectorArray(cDirectXLight::GetPositions(), uint32_t(i));
        m_lightColors.SetVectorArray(cDirectXLight::GetColors(), uint32_t(i));
      }
      technique = m_lightTechniques[i];
      break;
    }
  }
  // Remembering the handle limits SetTechnique to real changes.
  if (technique != m_currentTechnique) {
    m_effect->SetTechnique(technique);
    m_currentTechnique = technique;
  }
}

bool cEffect::Begin() {
  if (!m_effect) return false;
  SelectTechnique();
  uint32_t passes = 0;
  if (!m_effect->Begin(&passes, 1)) return false;
  if (m_effect->BeginPass(0)) return true;
  // The effect is already open when the pass fails, so it is closed here and the caller must not
  // call End.
  m_effect->End();
  return false;
}

bool cEffect::End() {
  if (m_effect) {
    m_effect->EndPass();
    m_effect->End();
  }
  return true;
}

void cEffect::ApplyCachedState(cGraphics& graphics) {
  graphics.ResetTextureCoords();
  for (int s = 0; s < kStages; ++s) {
    // A disabled stage is skipped, so its shader matrix keeps the value last written.
    if (!graphics.IsTextureTransformEnabled(s)) continue;
    cMatrix3 affine;
    affine.FromMatrix4(graphics.GetTextureMatrix(s));
    m_textureMatrices[s].SetMatrix3(affine);
  }
  cDirectXShaderVariable::sColor color;
  std::copy(graphics.GetCurrentColor(), graphics.GetCurrentColor() + 4, color.v);
  m_color.SetColor(color);
}

bool cEffect::ApplyStandardParameters() {
  if (cGraphics* graphics = cGraphics::Current()) ApplyCachedState(*graphics);
  if (cGraphicsTransforms* t = cGraphicsTransforms::Current()) {
    m_world.SetMatrix(t->GetWorldMatrix());
    m_view.SetMatrix(t->GetViewMatrix());
    m_projection.SetMatrix(t->GetProjectionMatrix());
    m_worldViewProjection.SetMatrix(t->GetWorldViewProjection());
    m_viewProjection.SetMatrix(t->GetViewProjection());
  }
  // Comes last so that the parameters are in the effect before pass 0 opens.
  return Begin();
}
