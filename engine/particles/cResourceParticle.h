#pragma once
// The "particle" resource (extension "psys"): the description of one
// particle system, which stays in memory from the first load until the
// resource goes. A file that cannot be read whole leaves an empty
// description (zero header, no texture, keys or modes), which no mode can
// start, with one error line naming it.

#include <string>

#include "particles/cParticleSystemDesc.h"
#include "resources/cResource.h"

class cResourceParticle : public cResource {
 public:
  cResourceParticle(const std::string& name, const cResourceSource& source);
  ~cResourceParticle() override;

  // Registers the type and its extension with the resource manager; the
  // graphics device calls it through its particle registration hook.
  static void RegisterParticleType();
  static cResource* Create(const std::string& name, const cResourceSource& source);

  // False when the data cannot be opened or is rejected.
  bool Load() override;
  bool Unload() override { return true; }
  void Register() override;
  void Unregister() override;
  void LoadFromXml(cXmlNode&) override {}
  const char* TypeName() const override { return "particle"; }

  const cParticleSystemDesc& GetDesc() const { return m_desc; }

 private:
  cParticleSystemDesc m_desc;
};
