#pragma once
// The "emitter" resource (extension "emitter"): particle emitters described
// only by keyframed property controllers. Its data exists between the first
// reference and the last release; a file that cannot be read whole loads as
// empty data, which plays nothing, with one error line naming it.

#include <memory>
#include <string>

#include "particles/cEmitterData.h"
#include "resources/cResource.h"

class cResourceEmitter : public cResource {
 public:
  cResourceEmitter(const std::string& name, const cResourceSource& source);
  ~cResourceEmitter() override;

  // Registers the type and its extension with the resource manager; the
  // graphics device calls it through its particle registration hook.
  static void RegisterEmitterType();
  static cResource* Create(const std::string& name, const cResourceSource& source);

  // Replaces the data by the file's; keeps the old data when the source
  // cannot be opened. False for an unopened or rejected file.
  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  void LoadFromXml(cXmlNode&) override {}
  const char* TypeName() const override { return "emitter"; }

  // Null until loaded.
  const cEmitterData* GetData() const { return m_data.get(); }

 private:
  std::unique_ptr<cEmitterData> m_data;
};
