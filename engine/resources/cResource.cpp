#include "resources/cResource.h"

#include <mutex>

#include "foundation/Log.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "resources/cArchiver.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

namespace {

// Calls in the system use these codes to read an existing file.
constexpr int kOpenExisting = 3, kAccessRead = 2, kShareRead = 2;

}  // namespace

cResourceSource::cResourceSource(std::shared_ptr<cStream> stream, const std::string& method)
    : m_stream(std::move(stream)), m_method(method) {}

cResourceSource::cResourceSource(const std::string& path, bool described)
    : m_path(path), m_described(described) {}

std::shared_ptr<cStream> cResourceSource::GetStream() {
  if (!m_stream && !m_path.empty())
    m_stream = std::make_shared<cFileStream>(m_path, kOpenExisting, kAccessRead, kShareRead);
  return m_stream;
}

unsigned cResourceSource::GetSize() {
  if (m_stream) return m_stream->GetSize();
  if (m_path.empty()) return 0;
  cFileStream file(m_path, kOpenExisting, kAccessRead, kShareRead);
  return file.GetSize();
}

bool cResourceSource::OpenStream(cMemoryStream& out) {
  // A pack entry's position is shared by everyone holding this source.
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  if (!m_stream && !m_path.empty()) {
    // Loose files are read and closed again, so that a game running from
    // folders does not hold one descriptor per loaded resource.
    cFileStream file(m_path, kOpenExisting, kAccessRead, kShareRead);
    out.Assign(file);
    out.Seek(0, 0);
    return true;
  }
  std::shared_ptr<cStream> stream = m_stream;
  if (!stream) return false;
  if (!m_method.empty()) {
    if (!GetArchiver()->UncompressTo(*stream, out, m_method)) out.SetSize(0);
    out.Seek(0, 0);
    return out.GetSize() != 0;
  }
  out.Assign(*stream);
  out.Seek(0, 0);
  return true;
}

cResource::cResource(const std::string& name, const cResourceSource& source)
    : m_name(name), m_source(source) {}

cResource::~cResource() = default;

int cResource::AddRef() {
  int count = m_refCount.load();
  while (count > 0) {
    if (m_refCount.compare_exchange_weak(count, count + 1)) return count + 1;
  }
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  // Another thread may have loaded it while this one waited.
  if (m_refCount.load() == 0) LoadFirstReference();
  return ++m_refCount;
}

// Never creates the manager: a release during teardown must not build a
// fresh one; it returns -1 once the manager is gone.
int cResource::Release() { return cResourceManager::ReleaseResource(this); }

void cResource::LoadFirstReference() {
  if (m_source.IsDescribed())
    LoadDescribed();
  else
    Load();
}

void cResource::LoadDescribed() {
  cFileStream file(m_source.GetPath(), kOpenExisting, kAccessRead, kShareRead);
  cXmlDocument doc(file);
  for (cXmlNode* child = doc.GetRoot().GetFirstChild(); child; child = child->GetNext()) {
    cXmlNode* name = child->FindAttribute("name");
    if (name && name->GetValue() == m_name) {
      LoadFromXml(*child);
      return;
    }
  }
}

void cResource::Register() { RegisterIn(GetBaseRegistry()); }
void cResource::Unregister() { UnregisterFrom(GetBaseRegistry()); }

void cResource::RegisterIn(cNamedResourceMap& registry) { registry.Add(this); }
void cResource::UnregisterFrom(cNamedResourceMap& registry) { registry.Remove(this); }

bool cResource::WriteData(cStream& target) {
  cMemoryStream data;
  if (!m_source.OpenStream(data)) return false;
  target.WriteFrom(data, -1);
  return true;
}

void cResource::LoadFromXml(cXmlNode& element) {}

void cResource::GetInfo(cResourceInfo& info) {
  info.m_name = m_name;
  info.m_size = static_cast<int>(m_source.GetSize());
}
