/*
 * Reads an exported scene from its source into a cGSceneData and lists the resource by name in its
 * own registry. A rejected file is logged and leaves no data, yet Load still returns true, so only
 * GetData tells whether a scene is present. Writing is left to the base class unless
 * BigEndianSwitch is set.
 */
#include "graphics/cResourceGScene.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "graphics/ConvertGScene.h"
#include "graphics/cGSceneData.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

cNamedResourceMap& GetGSceneRegistry() {
  static cNamedResourceMap map;
  return map;
}

cResourceGScene::cResourceGScene(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

// Defined here, where cGSceneData is a complete type, because the unique_ptr needs that to delete
// it.
cResourceGScene::~cResourceGScene() = default;

cResource* cResourceGScene::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceGScene(name, source);
}

void cResourceGScene::RegisterType() {
  GetResourceManager()->RegisterType("gscene", &cResourceGScene::Create);
  GetResourceManager()->RegisterExtension("gscene", "gscene");
}

cResourceGScene* cResourceGScene::Find(const std::string& name) {
  return static_cast<cResourceGScene*>(GetGSceneRegistry().Find(name));
}

bool cResourceGScene::Load() {
  cMemoryStream stream;
  // An unopenable (or empty) source keeps what was loaded before.
  if (!GetSource().OpenStream(stream) || stream.GetSize() == 0) return true;
  auto data = std::make_unique<cGSceneData>();
  std::string error;
  if (data->Load(stream.GetData(), stream.GetSize(), true, error)) {
    m_data = std::move(data);
  } else {
    // Unlike an unopenable source, a rejected one also discards the data of an earlier load.
    m_data.reset();
    DK_ERROR("gscene \"%s\" rejected: %s", GetName().c_str(), error.c_str());
  }
  return true;
}

bool cResourceGScene::Unload() {
  m_data.reset();
  return true;
}

void cResourceGScene::Register() { RegisterIn(GetGSceneRegistry()); }
void cResourceGScene::Unregister() { UnregisterFrom(GetGSceneRegistry()); }

bool cResourceGScene::WriteData(cStream& target) {
  if (!BigEndianSwitch) return cResource::WriteData(target);
  cMemoryStream source;
  // Converts from a freshly opened source, not from m_data, so no loaded scene is needed.
  if (!GetSource().OpenStream(source)) return false;
  return ConvertGScene(source, target);
}
