/*
 * Writes and reads the payload as one sequence, so both methods must pass versions, settings,
 * blocks and derived data in the same order; the stored versions steer the reading.
 */
#include "frontend/cProfileBase.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "frontend/cProfileDataRegistry.h"
#include "frontend/cProfileManager.h"

namespace {
// Payloads carry a block section from this format on.
constexpr uint32_t kFirstBlockSectionFormat = 102;
}  // namespace

void cProfileBase::WritePayload(cStream& stream) {
  cProfileManager* manager = GetProfileManager();
  StreamWriteU32(stream, cProfileManager::kFormatVersion);
  StreamWriteU32(stream, manager->GetDataVersion());
  WriteSettings(stream);
  manager->GetDataRegistry().Write(m_name, stream);
  SaveData(stream);
}

bool cProfileBase::ReadPayload(cStream* stream, bool raw) {
  cProfileDataRegistry& registry = GetProfileManager()->GetDataRegistry();
  if (!stream) {
    registry.ResetBlocks(std::u16string());
    return true;
  }
  // A raw stream starts directly with the derived data, so no versions are read from it.
  if (raw) return LoadData(*stream, -1);
  uint32_t formatVersion = 0, dataVersion = 0;
  if (!StreamReadU32(*stream, formatVersion) || !StreamReadU32(*stream, dataVersion)) {
    DK_WARNING("Profile payload is cut before its versions");
    return false;
  }
  ReadSettings(*stream, static_cast<int>(formatVersion));
  bool intact = true;
  if (formatVersion >= kFirstBlockSectionFormat)
    intact = registry.Read(m_name, *stream, static_cast<int>(formatVersion));
  // LoadData stands first so that && cannot skip it: derived data is still read after a failed
  // block section, though the result is then false.
  return LoadData(*stream, static_cast<int>(dataVersion)) && intact;
}
