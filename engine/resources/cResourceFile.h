#pragma once
// One mounted source of resources: an "RDFZ" pack or a folder tree. The same
// class writes packs, whole or split into numbered volumes.
//
// Pack layout (u32 little-endian; big-endian only when written under
// BigEndianSwitch): "RDFZ"; directory method name (string); D; D bytes of
// directory (three string vectors: methods, types, names) in that method's
// form; N; N entries of {offset, size, type index, name index, method
// index}; the data blocks.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cResource;
class cStream;

class cResourceFile {
 public:
  cResourceFile();
  explicit cResourceFile(const std::string& path);
  virtual ~cResourceFile();
  cResourceFile(const cResourceFile&) = delete;
  cResourceFile& operator=(const cResourceFile&) = delete;

  void Load(const std::string& path);
  // Appends and registers.
  void AddResource(cResource* resource);
  // The resources of one file of the working folder; a non-empty filter keeps
  // only the resource of that name out of a description file.
  void AddFolderFile(const std::string& file, const std::string& filter);
  // Scans the folder (the working folder for "") recursively, skipping ".svn".
  void ScanFolder(const std::string& name);

  // Mode as cArchiver::Compress: 0 default method, 1 smallest, 2 stored.
  static void Save(cStream& stream, int mode, const std::vector<cResource*>& resources);
  void SaveSplit(const std::string& path, int64_t limit, int mode);

  const std::vector<cResource*>& GetResources() const { return m_resources; }

 private:
  struct Entry {
    uint32_t offset, size, type, name, method;
  };
  struct Directory {
    std::vector<std::string> methods, types, names;
    std::vector<Entry> entries;
  };

  void LoadPack(const std::string& path);
  bool ReadDirectory(cStream& pack, Directory& directory, const std::string& path);
  bool ReadEntries(cStream& pack, Directory& directory);

  std::vector<cResource*> m_resources;
  std::unique_ptr<cStream> m_packStream;
};
