#pragma once
// Mounts packs and folders, knows the resource types and their file
// extensions, creates resources and guards every load with one lock.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "resources/cResource.h"

class cResourceFile;
class cStream;
class cXmlNode;
class cXmlHandlerMap;

class cResourceManager : public cSingleton<cResourceManager> {
 public:
  using Creator = std::function<cResource*(const std::string& name, const cResourceSource& source)>;

  cResourceManager();
  ~cResourceManager() override;

  // Re-entrant: loads nest (a font resolving its textures). Static so that
  // pack entry reads stay safe while the manager is being torn down.
  static std::recursive_mutex& GetMutex();
  static void Lock() { GetMutex().lock(); }
  static void Unlock() { RawMutex().unlock(); }
  // Called by every GetMutex, that is before every take of the lock: a
  // layer that must never wait for it under a lock of its own checks its
  // lock order there. Null removes it.
  using LockProbe = void (*)();
  static void SetLockProbe(LockProbe probe);

  void RegisterType(const std::string& type, Creator creator);
  void RegisterExtension(const std::string& extension, const std::string& type);
  std::string GetTypeByExtension(const std::string& extension) const;
  // Unknown types (the empty name included) become "data" resources.
  cResource* CreateResource(const std::string& type, const std::string& name,
                            const cResourceSource& source);
  cResource* CreateByExtension(const std::string& extension, const std::string& name,
                               const cResourceSource& source);

  // Mounts the pack or folder at the path once.
  void AddFile(const std::string& path);
  // A new empty file mounted under the name; null when the name is taken.
  cResourceFile* CreatePack(const std::string& name);
  void RemoveFile(const std::string& name);
  cResourceFile* GetFile(const std::string& name) const;
  size_t GetFileCount() const { return m_files.size(); }

  void SavePack(const std::string& name, cStream& stream, int mode);
  void SavePackSplit(const std::string& name, const std::string& path, int64_t limit, int mode);
  bool SaveResourceFile(cResource* resource, const std::string& path);

  // Reads one description file of the working folder into `list`.
  void LoadDescriptionFile(const std::string& fileName, std::vector<cResource*>& list);
  void OnResourceElement(cXmlNode& element);

  // New count, or -1 for null or when the manager is gone.
  static int ReleaseResource(cResource* resource);
  static bool IsClosing();

  // Typed lookups: one reference added, null for an empty or unknown name.
  static cResource* FindShader(const std::string& name);
  static cResource* FindSound(const std::string& name);
  static cResource* FindScene(const std::string& name);
  static cResource* FindEmitter(const std::string& name);
  static cResource* FindTexture(const std::string& name);

 private:
  static std::recursive_mutex& RawMutex();

  std::map<std::string, std::unique_ptr<cResourceFile>> m_files;
  std::map<std::string, Creator> m_creators;
  std::map<std::string, std::string> m_extensions;
  std::unique_ptr<cXmlHandlerMap> m_handlers;
  std::vector<cResource*>* m_descriptionTarget = nullptr;
  std::string m_descriptionPath;
};

cResourceManager* GetResourceManager();
