/*
 * Keeps pointers to the services' data blocks in two maps by id and turns one map at a time into a
 * section of a profile payload. Write saves each block into a buffer of its own, so that the
 * length can stand before the bytes. Read hands each block a copy of just its bytes and then
 * resets the group's blocks that the section did not name. Blocks have to be registered before the
 * first Read, because the bytes of an unknown id are skipped.
 */
#include "frontend/cProfileDataRegistry.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "frontend/cProfileDataBlock.h"
#include "frontend/cProfileManager.h"

namespace {
// The section exists from this payload format on, block versions from the next.
constexpr int kFirstSectionFormat = 102;
constexpr int kFirstVersionedFormat = 103;
}  // namespace

cProfileDataBlock::~cProfileDataBlock() {
  // Without this the maps would keep a pointer to a dead block and the next Write or reset would
  // call it. Unregister compares addresses only, as the derived part of the block is already gone
  // here.
  if (cProfileManager* manager = cProfileManager::Existing()) manager->GetDataRegistry().Unregister(this);
}

cProfileDataRegistry* GetProfileDataRegistry() { return &GetProfileManager()->GetDataRegistry(); }

void cProfileDataRegistry::Register(int id, cProfileDataBlock* block, bool shared, bool perProfile,
                                    int version) {
  if (!block) return;
  if (shared) m_shared.emplace(id, sEntry{block, version});
  if (perProfile) m_perProfile.emplace(id, sEntry{block, version});
}

void cProfileDataRegistry::Unregister(cProfileDataBlock* block) {
  for (Group* group : {&m_shared, &m_perProfile}) {
    // The search goes by pointer through the whole map, since one block may be registered under
    // several ids.
    std::erase_if(*group, [block](const auto& item) { return item.second.m_block == block; });
  }
}

void cProfileDataRegistry::Write(const std::u16string& profileName, cStream& stream) {
  const Group& group = GroupOf(profileName);
  StreamWriteU32(stream, static_cast<uint32_t>(group.size()));
  for (const auto& [id, entry] : group) {
    stream.WriteInt(id);
    stream.WriteInt(entry.m_version);
    // The length is known only after Save has run, hence the buffer. A block that saves nothing
    // still gets its id, version and a length of 0.
    cMemoryStream bytes;
    entry.m_block->Save(profileName, bytes);
    StreamWriteU32(stream, bytes.GetSize());
    if (bytes.GetSize()) stream.Write(bytes.GetData(), bytes.GetSize());
  }
}

bool cProfileDataRegistry::ReadBlock(const std::u16string& profileName, cStream& stream,
                                     int formatVersion, std::map<int, bool>& loaded) {
  // For format 102 the version stays 0, and Load receives that 0.
  uint32_t id = 0, version = 0, length = 0;
  if (!StreamReadU32(stream, id)) return false;
  if (formatVersion >= kFirstVersionedFormat && !StreamReadU32(stream, version)) return false;
  // With 10 bytes left, a length of 11 is damage and is refused before anything is copied.
  if (!StreamReadU32(stream, length) || length > stream.GetBytesLeft()) return false;
  // Load works on this copy, so a block that reads too little can not shift the start of the next
  // one.
  cMemoryStream bytes;
  bytes.WriteFrom(stream, static_cast<int32_t>(length));
  bytes.Seek(0, cStream::soBegin);
  Group& group = GroupOf(profileName);
  auto it = group.find(static_cast<int>(id));
  // The bytes of an unknown id are already consumed, so the next block still starts in the right
  // place.
  if (it == group.end()) return true;
  it->second.m_block->Load(profileName, bytes, static_cast<int>(version));
  loaded[it->first] = true;
  return true;
}

bool cProfileDataRegistry::Read(const std::u16string& profileName, cStream& stream, int formatVersion) {
  std::map<int, bool> loaded;
  bool intact = true;
  if (formatVersion >= kFirstSectionFormat) {
    uint32_t count = 0;
    intact = StreamReadU32(stream, count);
    // The count is only trusted as far as the data goes: nothing is sized by it.
    for (uint32_t i = 0; intact && i < count; ++i)
      intact = ReadBlock(profileName, stream, formatVersion, loaded);
    if (!intact) {
      DK_WARNING("Profile data blocks are damaged; the blocks not read are reset");
      // A caller that reads on must not take the middle of a broken block for its own data.
      stream.Seek(0, cStream::soEnd);
    }
  }
  // Copied first: a block's Reset may register or unregister blocks.
  const Group group = GroupOf(profileName);
  for (const auto& [id, entry] : group)
    if (!loaded.count(id)) entry.m_block->Reset(profileName);
  // Blocks loaded before the damage keep what they loaded, even when this is false.
  return intact;
}

void cProfileDataRegistry::ResetBlocks(const std::u16string& profileName) {
  const Group group = GroupOf(profileName);
  for (const auto& [id, entry] : group) entry.m_block->Reset(profileName);
}
