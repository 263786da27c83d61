#pragma once
// The "ptc" resource (extension "ptc"): a file of our emitter layer. While
// loaded it holds the file opened in the layer and the file's first
// emitter, to which every emitter name resolves. The file's bytes stay in
// m_fileData for the resource's whole life.

#include <cstdint>
#include <map>
#include <string>

#include "foundation/cMemoryStream.h"
#include "resources/cResource.h"
#include "resources/cResourceRef.h"

class MagicEmitterResource : public cResource {
 public:
  MagicEmitterResource(const std::string& name, const cResourceSource& source);
  ~MagicEmitterResource() override;

  static cResource* Create(const std::string& name, const cResourceSource& source);

  // Opens the file and loads its first emitter. A file the layer refuses
  // logs "failed to load magic emitter" and gives no emitter.
  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  void LoadFromXml(cXmlNode&) override {}
  const char* TypeName() const override { return "ptc"; }

  // The emitter stored under exactly that name, else the first one (the
  // smallest name); 0 when there is none. The caller holds the magic lock.
  uint32_t FindEmitter(const std::string& name) const;

 private:
  void CloseFile();

  uint32_t m_file = 0;
  std::map<std::string, uint32_t> m_emitters;
  cMemoryStream m_fileData;
};

using cPtcRef = cResourceRef<MagicEmitterResource, &GetPtcRegistry>;

// The type "ptc" and its extension.
void RegisterMagicEmitterType();
