#pragma once
// Post effects by name: "pe_downfilter4", "pe_hblur", "pe_vblur" and
// "pe_motionblur". Made on first use, lives until the singletons go.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/SingletoneBase.h"

class cPostEffect;

class cPostEffectFactory : public cSingleton<cPostEffectFactory> {
 public:
  using Creator = std::function<cPostEffect*()>;

  cPostEffectFactory();
  // A new effect, or null for a name nobody registered.
  std::unique_ptr<cPostEffect> Create(const std::string& name) const;
  bool IsRegistered(const std::string& name) const { return m_creators.count(name) != 0; }

 private:
  std::map<std::string, Creator> m_creators;
};

cPostEffectFactory* GetPostEffectFactory();
