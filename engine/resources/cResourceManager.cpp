/*
 * Keeps the mounted files, the creators by type and the types by extension, and turns names into
 * resources through them. Mounting a path builds a cResourceFile, which calls back into the
 * manager to create its resources, so the two work recursively. Description files are read through
 * an XML handler that finds its output list in a member set for the time of the call. Counted
 * references are released here as well, with the last one handled under the global lock.
 */
#include "resources/cResourceManager.h"

#include <atomic>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"
#include "foundation/cXmlHandlerMap.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceData.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceXml.h"

namespace {

// True only while the manager's destructor runs. It lives outside the class instance, so IsClosing
// can be asked without one.
bool g_closing = false;

bool MountFolder(const std::string& path) {
  GetResourceManager()->AddFile(path);
  return true;
}

}  // namespace

cResourceManager* GetResourceManager() { return cResourceManager::Instance(); }

// A function-local static belongs to no manager instance, so the lock stays usable while one is
// destroyed. Unlock comes here directly and thereby does not set off the probe.
std::recursive_mutex& cResourceManager::RawMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

namespace {

std::atomic<cResourceManager::LockProbe> g_resourceLockProbe{nullptr};

}  // namespace

void cResourceManager::SetLockProbe(LockProbe probe) { g_resourceLockProbe.store(probe); }

std::recursive_mutex& cResourceManager::GetMutex() {
  if (LockProbe probe = g_resourceLockProbe.load(std::memory_order_relaxed)) probe();
  return RawMutex();
}

bool cResourceManager::IsClosing() { return g_closing; }

cResourceManager::cResourceManager() : m_handlers(std::make_unique<cXmlHandlerMap>()) {
  g_closing = false;
  RegisterType("xml", &cResourceXml::Create);
  RegisterExtension("xml", "xml");
  // The handler captures this, so the handler map must not outlive the manager.
  m_handlers->Register("resource", [this](cXmlNode& element) { OnResourceElement(element); });
  SetAddEditorPicturesHook(&MountFolder);
}

// The closing flag goes up and the hook comes off first, so no folder is mounted into a dying
// manager. Clearing the files then unregisters and deletes their resources, which is why the
// registries are emptied only afterwards.
cResourceManager::~cResourceManager() {
  g_closing = true;
  SetAddEditorPicturesHook(nullptr);
  m_files.clear();
  // Registries outlive the manager; none may keep the destroyed resources.
  cNamedResourceMap::ClearAll();
  m_handlers.reset();
  m_extensions.clear();
  m_creators.clear();
  g_closing = false;
}

void cResourceManager::RegisterType(const std::string& type, Creator creator) {
  m_creators[type] = std::move(creator);
}

void cResourceManager::RegisterExtension(const std::string& extension, const std::string& type) {
  m_extensions[extension] = type;
}

std::string cResourceManager::GetTypeByExtension(const std::string& extension) const {
  auto it = m_extensions.find(extension);
  return it == m_extensions.end() ? std::string() : it->second;
}

// Falls back twice: to the creator registered for "data", then to the built-in cResourceData. An
// extension nobody registered gives the empty type name and takes the same way.
cResource* cResourceManager::CreateResource(const std::string& type, const std::string& name,
                                            const cResourceSource& source) {
  auto it = m_creators.find(type);
  if (it == m_creators.end()) it = m_creators.find("data");
  if (it == m_creators.end()) return cResourceData::Create(name, source);
  return it->second(name, source);
}

cResource* cResourceManager::CreateByExtension(const std::string& extension,
                                               const std::string& name,
                                               const cResourceSource& source) {
  return CreateResource(GetTypeByExtension(extension), name, source);
}

void cResourceManager::AddFile(const std::string& path) {
  DK_LOG("cResourceManager m_files.size() = %i, %s", static_cast<int>(m_files.size()),
         path.c_str());
  if (m_files.count(path) != 0) return;
  // Reserve the key first: a nested mount of the same path must not recurse.
  auto& slot = m_files[path];
  // The constructor loads the whole pack or folder before the slot is filled, so GetFile returns
  // null for this path meanwhile. The reference survives nested mounts because inserting into a
  // std::map does not move its elements.
  slot = std::make_unique<cResourceFile>(path);
}

cResourceFile* cResourceManager::CreatePack(const std::string& name) {
  if (m_files.count(name) != 0) return nullptr;
  auto& slot = m_files[name];
  slot = std::make_unique<cResourceFile>();
  return slot.get();
}

// Destroys the file together with its resources, so raw pointers to them are dead afterwards.
void cResourceManager::RemoveFile(const std::string& name) { m_files.erase(name); }

cResourceFile* cResourceManager::GetFile(const std::string& name) const {
  auto it = m_files.find(name);
  return it == m_files.end() ? nullptr : it->second.get();
}

void cResourceManager::SavePack(const std::string& name, cStream& stream, int mode) {
  if (cResourceFile* file = GetFile(name)) cResourceFile::Save(stream, mode, file->GetResources());
}

void cResourceManager::SavePackSplit(const std::string& name, const std::string& path,
                                     int64_t limit, int mode) {
  if (cResourceFile* file = GetFile(name)) file->SaveSplit(path, limit, mode);
}

// The bytes are gathered first and replace the file in one step: a failed
// save keeps an earlier good copy and says so.
bool cResourceManager::SaveResourceFile(cResource* resource, const std::string& path) {
  cMemoryStream data;
  if (!resource || !resource->WriteData(data)) return false;
  return WriteFileSafely(path, data.GetData(), data.GetSize());
}

// Hands the list to OnResourceElement through m_descriptionTarget while the document is
// dispatched. Results are appended and belong to the caller. Resetting the member makes later
// "resource" elements outside such a call do nothing, instead of writing through a stale pointer.
void cResourceManager::LoadDescriptionFile(const std::string& fileName,
                                           std::vector<cResource*>& list) {
  m_descriptionTarget = &list;
  m_descriptionPath = GetCurrentFolder() + "/" + fileName;
  cFileStream file(fileName, 3, 2, 2);
  cXmlDocument document(file);
  m_handlers->Dispatch(document);
  m_descriptionTarget = nullptr;
}

void cResourceManager::OnResourceElement(cXmlNode& element) {
  if (!m_descriptionTarget) return;
  cXmlNode* name = element.FindAttribute("name");
  cXmlNode* type = element.FindAttribute("type");
  // An element that does not say what it declares is skipped.
  if (!name || !type) return;
  cResource* resource = CreateResource(type->GetValue(), name->GetValue(),
                                       cResourceSource(m_descriptionPath, true));
  if (resource) m_descriptionTarget->push_back(resource);
}

// Counts above 1 drop without the lock: 3 becomes 2 by one atomic exchange. A failed exchange
// reloads current, so the loop simply tests the new value. A count of 0 or less is returned
// unchanged and never unloads twice.
int cResourceManager::ReleaseResource(cResource* resource) {
  if (!resource || !IsAlive()) return -1;
  std::atomic<int>& count = resource->m_refCount;
  int current = count.load();
  while (current > 1) {
    if (count.compare_exchange_weak(current, current - 1)) return current - 1;
  }
  if (current <= 0) return current;
  // The last reference: decide and unload under the lock, so that a
  // concurrent first reference waits for the unload and then loads again.
  std::lock_guard<std::recursive_mutex> lock(GetMutex());
  // Read again, because another thread may have added a reference before the lock was taken: if
  // the count went from 1 to 2, this call leaves 1 and does not unload.
  current = count.load();
  for (;;) {
    if (current <= 0) return current;
    if (count.compare_exchange_weak(current, current - 1)) break;
  }
  if (current - 1 == 0) resource->Unload();
  return current - 1;
}

// This and the lookups below ask the registries, not m_files, so a resource is found by its
// registration, whichever file it came from.
cResource* cResourceManager::FindShader(const std::string& name) {
  return GetShaderRegistry().Find(name);
}
cResource* cResourceManager::FindSound(const std::string& name) {
  return GetSoundRegistry().Find(name);
}
cResource* cResourceManager::FindScene(const std::string& name) {
  return GetSceneRegistry().Find(name);
}
cResource* cResourceManager::FindEmitter(const std::string& name) {
  return GetEmitterRegistry().Find(name);
}
cResource* cResourceManager::FindTexture(const std::string& name) {
  return GetTextureRegistry().Find(name);
}
