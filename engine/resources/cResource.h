#pragma once
// Base of every resource type: a named, reference-counted object whose data
// is loaded on the first reference and dropped at the last release.

#include <atomic>
#include <memory>
#include <string>

class cStream;
class cMemoryStream;
class cXmlNode;
class cNamedResourceMap;

struct cResourceInfo {
  std::string m_name;
  int m_size = 0;
};

// Where a resource's data lives: a pack entry stream (with its compression
// method) or a loose file path (possibly a description file).
class cResourceSource {
 public:
  cResourceSource() = default;
  cResourceSource(std::shared_ptr<cStream> stream, const std::string& method);
  cResourceSource(const std::string& path, bool described);

  // The pack entry stream; a loose file is opened on first use.
  std::shared_ptr<cStream> GetStream();
  // Stored size: the pack entry's (possibly compressed) size or the file's.
  unsigned GetSize();
  // Fills `out` with the data, decompressed, positioned at 0.
  bool OpenStream(cMemoryStream& out);

  const std::string& GetPath() const { return m_path; }
  const std::string& GetMethod() const { return m_method; }
  bool IsDescribed() const { return m_described; }

 private:
  std::shared_ptr<cStream> m_stream;
  std::string m_path;
  std::string m_method;
  bool m_described = false;
};

class cResource {
 public:
  cResource(const std::string& name, const cResourceSource& source);
  virtual ~cResource();
  cResource(const cResource&) = delete;
  cResource& operator=(const cResource&) = delete;

  // The first reference loads (under the manager lock); returns the new count.
  int AddRef();
  // The last release unloads; see cResourceManager::ReleaseResource.
  int Release();
  int GetRefCount() const { return m_refCount.load(); }

  const std::string& GetName() const { return m_name; }
  cResourceSource& GetSource() { return m_source; }

  virtual bool Load() = 0;
  virtual bool Unload() = 0;
  virtual void Register();
  virtual void Unregister();
  // The data in the form packs store it.
  virtual bool WriteData(cStream& target);
  // Loads a resource declared in a description file from its element.
  virtual void LoadFromXml(cXmlNode& element);
  virtual void GetInfo(cResourceInfo& info);
  virtual bool IsCompressible() { return true; }
  virtual bool CanWriteUnloaded() { return true; }
  virtual const char* TypeName() const = 0;

 protected:
  // Registers in / unregisters from the given registry; types with a registry
  // of their own override Register/Unregister with these.
  void RegisterIn(cNamedResourceMap& registry);
  void UnregisterFrom(cNamedResourceMap& registry);

 private:
  friend class cResourceManager;
  void LoadFirstReference();
  void LoadDescribed();

  // Atomic: loader threads and the main thread share fonts and textures, and
  // a lost increment would unload a resource in use.
  std::atomic<int> m_refCount{0};
  std::string m_name;
  cResourceSource m_source;
};
