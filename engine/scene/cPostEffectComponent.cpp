/*
 * Turns a list of effect names into a chain and runs the captured picture through it. The owner
 * calls BeginCapture before its children draw and Draw afterwards; the capturing flag links the
 * two, so Draw pops a target only if one was pushed. The last result is then blended with the
 * untouched capture.
 */
#include "scene/cPostEffectComponent.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphics.h"
#include "graphics/cPostEffectFactory.h"
#include "scene/cGameObject.h"

namespace {

// Bytes from 128 up count as blank too, so non-ASCII characters at either end of a name are cut
// off.
bool IsBlank(unsigned char c) { return c <= 32 || c >= 128; }

std::string Trim(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(static_cast<unsigned char>(s[begin]))) ++begin;
  while (end > begin && IsBlank(static_cast<unsigned char>(s[end - 1]))) --end;
  return s.substr(begin, end - begin);
}

}  // namespace

cPostEffectComponent::cPostEffectComponent() = default;

cPostEffectComponent::~cPostEffectComponent() { ClearChain(); }

void cPostEffectComponent::SetOwner(cGameObject* owner) {
  cGameComponent::SetOwner(owner);
  m_object = owner;
  if (owner)
    BindStringPropertyMethods(owner->GetProperties().GetBindings(), "effect", this, nullptr,
                              &cPostEffectComponent::SetEffects);
}

void cPostEffectComponent::ClearChain() {
  m_effects.clear();
  m_targets.clear();
}

void cPostEffectComponent::SetEffects(const std::string& text) {
  ClearChain();
  std::string rest = text;
  while (!rest.empty()) {
    size_t comma = rest.find(',');
    std::string part = Trim(rest.substr(0, comma));
    // Without a comma this was the last part, and the emptied rest ends the loop.
    rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    if (part.empty()) break;
    std::unique_ptr<cPostEffect> effect = GetPostEffectFactory()->Create(part);
    if (!effect) continue;
    // One target per created effect keeps both vectors the same length, so an index names a
    // matching pair.
    m_targets.emplace_back(effect->CreateTarget());
    m_effects.push_back(std::move(effect));
  }
}

bool cPostEffectComponent::BeginCapture() {
  if (!m_enabled) return false;
  if (cGraphics* g = cGraphics::Current()) {
    g->PushRenderTarget(nullptr);
    m_capturing = true;
  }
  return true;
}

void cPostEffectComponent::Draw() {
  cGraphics* g = cGraphics::Current();
  if (!m_enabled || g == nullptr) return;
  // The capture is closed whatever happens next, so that the render-target
  // stack stays balanced even when the chain is empty.
  cDirectXTexture* captured = m_capturing ? g->PopRenderTarget() : nullptr;
  m_capturing = false;
  if (m_effects.empty() || captured == nullptr) return;
  cDirectXTexture* source = captured;
  // With three effects the capture goes into target 0 and target 0 into target 1; the last effect,
  // applied below, fills target 2.
  for (size_t i = 0; i + 1 < m_effects.size(); ++i) {
    m_effects[i]->Apply(source, m_targets[i].get());
    source = m_targets[i].get();
  }
  m_effects.back()->Apply(source, m_targets.back().get());
  float a = m_object ? m_object->GetTransform().GetAlpha() : 1.0f;
  // The factors add up to one: alpha 0.25 gives 0.25 and 0.75.
  m_blend.SetFactors(1.0f - (1.0f - a), 1.0f - a);
  m_blend.SetSecondTexture(captured);
  m_blend.Apply(m_targets.back().get(), nullptr);
}
