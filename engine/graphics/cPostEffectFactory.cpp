/*
 * Maps effect names to functions that construct the matching post effect; both blur names share
 * one class and differ only in the axis flag.
 */
#include "graphics/cPostEffectFactory.h"

#include "graphics/cPostEffectBlur.h"
#include "graphics/cPostEffectCopy.h"
#include "graphics/cPostEffectOffsets.h"

cPostEffectFactory* GetPostEffectFactory() { return cPostEffectFactory::Instance(); }

cPostEffectFactory::cPostEffectFactory() {
  m_creators["pe_downfilter4"] = [] { return new cPostEffectOffsets(); };
  m_creators["pe_hblur"] = [] { return new cPostEffectBlur(true); };
  m_creators["pe_vblur"] = [] { return new cPostEffectBlur(false); };
  m_creators["pe_motionblur"] = [] { return new cPostEffectCopy(); };
}

// Each call builds a new effect owned by the caller; an unregistered name gives null.
std::unique_ptr<cPostEffect> cPostEffectFactory::Create(const std::string& name) const {
  auto it = m_creators.find(name);
  return it == m_creators.end() ? nullptr : std::unique_ptr<cPostEffect>(it->second());
}
