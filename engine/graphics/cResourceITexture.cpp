#include "graphics/cResourceITexture.h"

#include <mutex>
#include <vector>

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

cResourceITexture::cResourceITexture(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceITexture::~cResourceITexture() { delete m_texture; }

bool cResourceITexture::Unload() {
  delete m_texture;
  m_texture = nullptr;
  return true;
}

void cResourceITexture::Register() { RegisterIn(GetTextureRegistry()); }
void cResourceITexture::Unregister() { UnregisterFrom(GetTextureRegistry()); }

void cResourceITexture::LoadFromXml(cXmlNode&) {}

void cResourceITexture::GetInfo(cResourceInfo& info) {
  info.m_name = GetName();
  info.m_size = m_texture != nullptr ? static_cast<int>(m_texture->GetMemorySize()) : 0;
}

void cResourceITexture::SetTexture(cDirectXTexture* texture) {
  if (texture != m_texture) delete m_texture;
  m_texture = texture;
}

void cResourceITexture::ReportDecode(bool decoded) {
  if (!decoded || m_texture == nullptr || !m_texture->HasDeviceTexture())
    DK_ERROR("Texture ['%s'] loading failed.\n", GetName().c_str());
}

void cResourceITexture::ReloadAll() {
  // Releases do nothing once the manager is gone; the loop below would then
  // only add references.
  if (!cResourceManager::IsAlive()) return;
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  // A copy: a load may not change the registry, but nothing here relies on it.
  std::vector<cResource*> textures;
  for (auto& entry : GetTextureRegistry()) textures.push_back(entry.second);
  for (cResource* texture : textures) {
    int references = texture->GetRefCount();
    if (references <= 0) continue;
    // The last release unloads; the first new reference loads again.
    while (texture->Release() > 0) {
    }
    for (int i = 0; i < references; ++i) texture->AddRef();
  }
}
