/*
 * Mounts a pack or a folder tree as a list of owned resources, and writes such lists back as
 * packs. A pack has its whole directory checked before the first resource is created; a folder is
 * walked recursively by pushing and popping the current directory. Both routes end in AddResource,
 * whose registrations the destructor later undoes before it deletes the resources. Resources from
 * a pack read through the one pack stream kept here, so that stream must outlive them. Save
 * reserves the entry table, writes the data blocks, then goes back to fill the table in; SaveSplit
 * calls it for one volume after another.
 */
#include "resources/cResourceFile.h"

#include <algorithm>
#include <cstring>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "resources/cArchiver.h"
#include "resources/cPackEntryStream.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"

namespace {

const char kMagic[4] = {'R', 'D', 'F', 'Z'};
// Five u32 fields of 4 bytes: 5 * 4 = 20. ReadEntries sizes its check by this and Save reserves
// the table by it, so a new Entry field must be matched here and in both of their loops.
constexpr uint32_t kEntryBytes = 20;

// Finds the text or appends it, so equal texts share one index: passing "a", "b", "a" to an empty
// list returns 0, 1, 0. Save builds its type and name lists with it in a first pass and gets the
// same indices back in a second.
uint32_t IndexOf(std::vector<std::string>& list, const std::string& text) {
  auto it = std::find(list.begin(), list.end(), text);
  if (it != list.end()) return static_cast<uint32_t>(it - list.begin());
  list.push_back(text);
  return static_cast<uint32_t>(list.size() - 1);
}

// Writes the resource's data as packs store it; a resource that needs its
// data for that is referenced around the write.
void ProduceData(cResource* resource, cMemoryStream& data) {
  if (!resource->GetSource().IsDescribed() && resource->CanWriteUnloaded()) {
    resource->WriteData(data);
    return;
  }
  resource->AddRef();
  resource->WriteData(data);
  resource->Release();
}

}  // namespace

cResourceFile::cResourceFile() = default;

cResourceFile::cResourceFile(const std::string& path) { Load(path); }

// The order matters. Unregister needs live objects, so it runs for the whole list before the first
// delete; the pack stream goes last because the entry streams made in LoadPack refer to it.
cResourceFile::~cResourceFile() {
  for (cResource* resource : m_resources) resource->Unregister();
  for (cResource* resource : m_resources) delete resource;
  m_resources.clear();
  m_packStream.reset();
}

void cResourceFile::Load(const std::string& path) {
  cDirectoryListing listing(path);
  // A path that lists as a file is taken for a pack, whatever its extension; one that lists only
  // folders is scanned as a tree. With neither, nothing is mounted.
  if (!listing.GetFiles().empty()) {
    LoadPack(path);
  } else if (!listing.GetFolderNames().empty()) {
    PushCurrentDirectory(path);
    ScanFolder(std::string());
    PopCurrentDirectory();
  }
}

void cResourceFile::LoadPack(const std::string& path) {
  m_packStream = std::make_unique<cFileStream>(path, 3, 2, 2);
  auto* file = static_cast<cFileStream*>(m_packStream.get());
  // The file layer has logged why it could not open; one line per bad pack.
  if (!file->IsOpen()) return;
  char magic[4] = {};
  if (file->Read(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0) {
    DK_ERROR("cResourceFile::Load MAKE_ID dont match");
    return;
  }
  Directory directory;
  if (!ReadDirectory(*file, directory, path)) return;
  cResourceManager* manager = GetResourceManager();
  // ReadEntries has already range-checked the indices of these entries, so the lists are
  // subscripted without further tests.
  for (const Entry& e : directory.entries) {
    auto entry = std::make_shared<cPackEntryStream>(*m_packStream, e.offset, e.size);
    cResourceSource source(entry, directory.methods[e.method]);
    cResource* resource =
        manager->CreateResource(directory.types[e.type], directory.names[e.name], source);
    if (resource) AddResource(resource);
  }
}

// Everything a pack says is checked here, before any resource exists, so a
// damaged pack mounts empty instead of reading outside the file. Logs one line.
bool cResourceFile::ReadDirectory(cStream& pack, Directory& directory, const std::string& path) {
  auto damaged = [&path] {
    DK_ERROR("cResourceFile::Load: damaged resource pack \"%s\"", path.c_str());
    return false;
  };
  std::string method;
  uint32_t stored = 0;
  if (!StreamReadString(pack, method) || !StreamReadU32(pack, stored)) return damaged();
  // The length comes from the file, so it is held against the bytes left before anything is copied
  // by it.
  if (stored > pack.GetBytesLeft()) return damaged();
  cMemoryStream block, plain;
  block.WriteFrom(pack, static_cast<int32_t>(stored));
  if (block.GetSize() != stored) return damaged();
  if (!GetArchiver()->UncompressTo(block, plain, method)) {
    if (!GetArchiver()->HasMethod(method)) return false;  // the archiver logged the unknown method
    return damaged();
  }
  plain.Seek(0, cStream::soBegin);
  // The three lists come from the unpacked block, in the order Save wrote them; the entry table
  // comes from the pack itself, which now stands just past the block.
  if (!StreamReadStringVector(plain, directory.methods) ||
      !StreamReadStringVector(plain, directory.types) ||
      !StreamReadStringVector(plain, directory.names) || !ReadEntries(pack, directory))
    return damaged();
  return true;
}

bool cResourceFile::ReadEntries(cStream& pack, Directory& directory) {
  const uint64_t fileSize = pack.GetSize();
  uint32_t count = 0;
  if (!StreamReadU32(pack, count)) return false;
  // Widened to 64 bits because the product can wrap: a count of 0x10000000 needs 5368709120 bytes,
  // which 32 bits would show as 1073741824. Testing before the resize also keeps a damaged count
  // from allocating a huge table.
  if (static_cast<uint64_t>(count) * kEntryBytes > pack.GetBytesLeft()) return false;
  directory.entries.resize(count);
  for (Entry& e : directory.entries) {
    uint32_t fields[5] = {};
    for (uint32_t& field : fields) StreamReadU32(pack, field);
    e = Entry{fields[0], fields[1], fields[2], fields[3], fields[4]};
    // One bad entry rejects the whole pack. The end of the data is summed in 64 bits too:
    // 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits and seem to lie inside the file.
    if (e.type >= directory.types.size() || e.name >= directory.names.size() ||
        e.method >= directory.methods.size() ||
        static_cast<uint64_t>(e.offset) + e.size > fileSize)
      return false;
  }
  return true;
}

// Takes ownership: the destructor deletes the resource, so a caller must neither delete it nor add
// it twice.
void cResourceFile::AddResource(cResource* resource) {
  m_resources.push_back(resource);
  resource->Register();
}

// Subfolders are finished before the folder's own files are added. The ".svn" test returns before
// the push, which keeps pushes and pops paired.
void cResourceFile::ScanFolder(const std::string& name) {
  if (name == ".svn") return;
  if (!name.empty()) PushCurrentDirectory(name);
  cDirectoryListing listing("*.*");
  for (const std::string& folder : listing.GetFolderNames()) ScanFolder(folder);
  for (const cPath& file : listing.GetFiles()) AddFolderFile(file.GetPath(), std::string());
  if (!name.empty()) PopCurrentDirectory();
}

void cResourceFile::AddFolderFile(const std::string& file, const std::string& filter) {
  cPath path(file);
  const std::string& current = GetCurrentFolder();
  if (!path.GetDirectory().empty())
    DK_WARNING(
        "File path ignored while loading resource from a different directory: \"%s\", current "
        "directory is \"%s\"",
        path.GetDirectory().c_str(), current.c_str());
  // From here on only the bare file name counts: "sub/a.xml" passed while the current folder is
  // "data" leads to "data/a.xml".
  const std::string fileName = path.GetFileName();
  const std::string sourcePath = current + "/" + fileName;
  const std::string name = ToLowerNarrow(path.GetName());
  cResourceManager* manager = GetResourceManager();
  std::vector<cResource*> found;
  if (path.GetExtension() == "resource") {
    manager->LoadDescriptionFile(fileName, found);
    if (!found.empty() && !filter.empty()) {
      // Moves the wanted resources to the front in their old order. The others are not registered
      // yet and have no other owner, so they are deleted here. A filter that matches nothing
      // leaves the list empty, without the fallback below.
      auto keep = std::stable_partition(found.begin(), found.end(),
                                        [&](cResource* r) { return r->GetName() == filter; });
      for (auto it = keep; it != found.end(); ++it) delete *it;
      found.erase(keep, found.end());
    } else if (found.empty()) {
      // A description file that declares nothing is still mounted, as a "data" resource over the
      // file itself.
      found.push_back(manager->CreateResource("data", name, cResourceSource(sourcePath, false)));
    }
  } else {
    cResource* resource =
        manager->CreateByExtension(path.GetExtension(), name, cResourceSource(sourcePath, false));
    if (resource) found.push_back(resource);
  }
  for (cResource* resource : found)
    if (resource) AddResource(resource);
}

// Writes one pack from the start of the stream, dropping its former content. Entry offsets are
// absolute stream positions, and the stream has to be seekable because the entry table is
// completed last.
void cResourceFile::Save(cStream& stream, int mode, const std::vector<cResource*>& resources) {
  stream.SetSize(0);
  stream.Seek(0, cStream::soBegin);
  std::vector<std::string> methods, types, names;
  GetArchiver()->GetMethodNames(methods);
  for (cResource* r : resources) IndexOf(types, r->TypeName());
  for (cResource* r : resources) IndexOf(names, r->GetName());

  stream.Write(kMagic, 4);
  cMemoryStream lists, block;
  StreamWriteStringVector(lists, methods);
  StreamWriteStringVector(lists, types);
  StreamWriteStringVector(lists, names);
  std::string directoryMethod;
  // The directory is always compressed with the default method unless
  // everything is stored.
  GetArchiver()->Compress(lists, block, mode == cArchiver::kStored ? cArchiver::kStored
                                                                   : cArchiver::kDefaultMethod,
                          directoryMethod);
  StreamWriteString(stream, directoryMethod);
  StreamWriteU32(stream, block.GetSize());
  stream.WriteFrom(block, -1);

  // Offsets and packed sizes are unknown until the data is written, so zeros hold the place of the
  // count and the table: for 3 resources 4 + 20 * 3 = 64 bytes.
  const uint32_t tablePosition = stream.GetPosition();
  std::vector<Entry> entries(resources.size(), Entry{0, 0, 0, 0, 0});
  std::vector<uint8_t> zeros(4 + kEntryBytes * entries.size(), 0);
  stream.Write(zeros.data(), static_cast<uint32_t>(zeros.size()));

  for (size_t i = 0; i < resources.size(); ++i) {
    cResource* r = resources[i];
    cMemoryStream data, packed;
    ProduceData(r, data);
    std::string method;
    // A resource that is not compressible is stored as it is, whatever mode was asked for. The
    // call reports the method it used, which the entry then records as an index.
    GetArchiver()->Compress(data, packed, r->IsCompressible() ? mode : cArchiver::kStored, method);
    // The position must be taken before the block is written, since it becomes the block's offset.
    entries[i] = Entry{stream.GetPosition(), packed.GetSize(), IndexOf(types, r->TypeName()),
                       IndexOf(names, r->GetName()), IndexOf(methods, method)};
    stream.WriteFrom(packed, -1);
  }

  // Overwrites the zeros with exactly as many bytes as were reserved; one field more would run
  // into the first data block.
  stream.Seek(static_cast<int32_t>(tablePosition), cStream::soBegin);
  StreamWriteU32(stream, static_cast<uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    for (uint32_t field : {e.offset, e.size, e.type, e.name, e.method}) StreamWriteU32(stream, field);
  }
}

// Fills volumes greedily in list order, measuring by source size rather than by the packed bytes.
// With a limit of 100, sizes 60, 30 and 20 give one volume of 90 and a second of 20. The first
// volume has the plain path, the next ones the path with 1, 2 and so on appended.
void cResourceFile::SaveSplit(const std::string& path, int64_t limit, int mode) {
  size_t next = 0;
  for (int volume = 0; next < m_resources.size(); ++volume) {
    const std::string fileName = volume > 0 ? path + std::to_string(volume) : path;
    std::vector<cResource*> taken;
    int64_t sum = 0;
    while (next < m_resources.size()) {
      cResource* r = m_resources[next];
      const int64_t size = r->GetSource().GetSize();
      // The test for a non-empty volume guarantees progress: a resource above the limit first
      // closes the current volume, then opens the next one and is taken there alone.
      if (!taken.empty() && sum + size > limit) break;
      if (size > limit) {
        // Too big for any volume: it gets one of its own.
        DK_ERROR(
            "Packing resources: Resource file size exceeds pack size limit (resource \"%s\", "
            "size %ld, limit %ld)",
            r->GetName().c_str(), static_cast<long>(size), static_cast<long>(limit));
        taken.push_back(r);
        sum = size;
        ++next;
        break;
      }
      taken.push_back(r);
      sum += size;
      ++next;
    }
    cFileStream file(fileName, 0, 4, 2);
    if (!file.IsOpen()) {
      DK_ERROR("Packing resources: Can not save resource pack \"%s\", size is %ld",
               fileName.c_str(), static_cast<long>(sum));
      continue;
    }
    Save(file, mode, taken);
  }
}
