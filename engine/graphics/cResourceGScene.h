#pragma once
// The "gscene" resource: one exported scene of mesh objects, node animations
// and collision shapes. A file that cannot be opened or fails its checks
// leaves the resource without data; users treat that like a missing object.

#include <memory>
#include <string>

#include "resources/cResource.h"
#include "resources/cResourceRef.h"

class cGSceneData;

cNamedResourceMap& GetGSceneRegistry();

class cResourceGScene : public cResource {
 public:
  cResourceGScene(const std::string& name, const cResourceSource& source);
  ~cResourceGScene() override;

  static cResource* Create(const std::string& name, const cResourceSource& source);
  // Registers the type and the file extension "gscene".
  static void RegisterType();
  // One reference added; null for an unknown name.
  static cResourceGScene* Find(const std::string& name);

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool WriteData(cStream& target) override;
  const char* TypeName() const override { return "gscene"; }

  // Null while unloaded or after a refused file.
  cGSceneData* GetData() const { return m_data.get(); }

 private:
  std::unique_ptr<cGSceneData> m_data;
};

using cGSceneRef = cResourceRef<cResourceGScene, &GetGSceneRegistry>;
