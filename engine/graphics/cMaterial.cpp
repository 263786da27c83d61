/*
 * Holds the draw state of a model part and sends it to the device. Begin settles the blend state,
 * then takes the effect path or the fixed-function path; both end in ApplyStages, which sets
 * blending, textures, matrices and samplers, and only the fixed path adds the combiner records.
 * The blend state is looked up from its description on demand and cached, so a change of the
 * description has to clear the cached pointer.
 */
#include "graphics/cMaterial.h"

#include <algorithm>

#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphics.h"
#include "resources/cResourceManager.h"

namespace {

cBlendState Blend(bool enable, int32_t destination) {
  cBlendState d;
  d.blendOp = 1;  // add
  d.source = 5;   // source alpha
  d.destination = destination;
  d.enable = enable;
  return d;
}

}  // namespace

cMaterial::cMaterial() : m_blend(Blend(true, 6)) {}

cMaterial::~cMaterial() {
  if (m_effect) cResourceManager::ReleaseResource(m_effect);
}

cMaterial::cMaterial(const cMaterial& other)
    : m_stages(other.m_stages),
      m_stageStates(other.m_stageStates),
      m_flags(other.m_flags),
      m_blend(other.m_blend),
      m_blendState(other.m_blendState),
      m_effect(other.m_effect) {
  // The copy releases the effect in its own destructor, so it needs its own reference.
  if (m_effect) m_effect->AddRef();
}

SharedPtr<cMaterial> cMaterial::CreateForTexture(cResource* texture) {
  SharedPtr<cMaterial> m(new cMaterial());
  m->m_stages.resize(1);
  m->m_stages[0].SetTexture(texture);
  // Released only after the stage has been given the texture, as this may be the caller's last
  // reference.
  if (texture) cResourceManager::ReleaseResource(texture);
  cTextureStageState s;
  s.colorOp = s.alphaOp = cTextureStageState::kModulate;
  s.colorArg1 = s.alphaArg1 = cTextureStageState::kTexture;
  s.colorArg2 = s.alphaArg2 = cTextureStageState::kTFactor;
  m->m_stageStates.push_back(s);
  return m;
}

SharedPtr<cMaterial> cMaterial::Clone() const { return SharedPtr<cMaterial>(new cMaterial(*this)); }

void cMaterial::SetBlendMode(int mode) {
  // A mode other than 0, 1 or 2 still blends, with the default destination factor of cBlendState.
  cBlendState d = Blend(mode != 0, cBlendState().destination);
  if (mode == 1) d.destination = 6;  // inverse source alpha
  if (mode == 2) d.destination = 2;  // one: additive
  m_blend = d;
  m_blendState = nullptr;
}

void cMaterial::SetFilter(int32_t filter) {
  for (cTextureStage& s : m_stages) s.SetFilter(filter);
}

void cMaterial::SetTextureOffset(float u, float v) {
  for (cTextureStage& s : m_stages) s.GetMatrix().SetTranslationRow(cVector3(u, v, 0));
}

void cMaterial::SetEffect(cResource* effect) {
  // Counting the new effect before releasing the old one keeps it alive when both are the same
  // object.
  if (effect) effect->AddRef();
  if (m_effect) cResourceManager::ReleaseResource(m_effect);
  m_effect = effect;
}

const cBlendState* cMaterial::GetBlendState() const {
  // Without a device the pointer stays null, and the next call tries again.
  if (!m_blendState)
    if (cGraphics* g = cGraphics::Current()) m_blendState = g->GetBlendState(m_blend);
  return m_blendState;
}

void cMaterial::SetCurrentColor(float r, float g, float b, float a) {
  s_currentAlpha = a;
  if (cGraphics* graphics = cGraphics::Current()) graphics->SetCurrentColor(r, g, b, a);
}

void cMaterial::Begin() {
  // The override below replaces only the cached pointer, which ApplyStages reads back through
  // GetBlendState. The remembered pointer is restored at the end, so a later draw at alpha 0.5
  // blends as described by m_blend again.
  const cBlendState* remembered = GetBlendState();
  // Opaque parts skip blending while drawn fully opaque.
  if ((m_flags & kOpaque) && s_currentAlpha == 1.0f)
    if (cGraphics* g = cGraphics::Current()) m_blendState = g->GetBlendState(Blend(false, 6));
  if (m_effect && cDirectXGraphics::IsEffectsEnabled())
    ApplyForEffect();  // effect parameters and pass begin come with the effects path
  else
    ApplyFixedFunction();
  m_blendState = remembered;
}

void cMaterial::End() {}

void cMaterial::ApplyFixedFunction() {
  if (cGraphics* g = cGraphics::Current()) g->LeaveShaderMode();
  ApplyStages(true);
  // Textures left by an earlier material with more layers would otherwise stay bound in the higher
  // stages.
  for (int i = int(m_stages.size()); i < cGraphics::kStages; ++i) cDirectXTexture::UnbindTexture(i);
}

void cMaterial::ApplyForEffect() { ApplyStages(false); }

void cMaterial::ApplyStages(bool withStates) {
  cGraphics* g = cGraphics::Current();
  if (!g) return;
  if (const cBlendState* blend = GetBlendState()) g->SetBlendState(blend);
  const int count = std::min(int(m_stages.size()), cGraphics::kStages);
  for (int i = 0; i < count; ++i) {
    const cTextureStage& stage = m_stages[size_t(i)];
    if (cDirectXTexture* t = stage.GetDeviceTexture()) {
      t->Bind(i);
      // A copy is adjusted, because changing the stage's own matrix would add the adjustment again
      // at every draw.
      cMatrix4 m = stage.GetMatrix();
      t->AdjustTextureMatrix(m);
      g->SetTextureMatrix(i, m);
    }
    g->SetSamplerState(i, stage.GetSampler());
    if (withStates && size_t(i) < m_stageStates.size()) g->SetTextureStageState(i, m_stageStates[size_t(i)]);
  }
}
