// The game state section of the profile payload: every member of the game
// profile in a fixed order, with no version of its own. Reading checks every
// count against the bytes left and stops at the first shortfall, keeping
// what was read (the file frame's checksum rejects damaged files before, but
// a legacy raw read reaches here unchecked).

#include <cstring>

#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "shell/cGameProfile.h"
#include "shell/cStateReader.h"

namespace {

// WriteUInt32 takes an address, so this gives computed values such as container sizes a variable
// to point at.
void WriteProfileU32(cStream& stream, uint32_t value) { stream.WriteUInt32(&value); }

// The order has to match ReadProfileIspy: the items come first, then the record's own name, type
// and active flag.
void WriteProfileIspy(cStream& stream, const cIspyState& ispy) {
  WriteProfileU32(stream, static_cast<uint32_t>(ispy.items.size()));
  for (const auto& [name, item] : ispy.items) {
    StreamWriteString(stream, name);
    StreamWriteBool(stream, item.found);
    StreamWriteBool(stream, item.interactive);
    // The float's address is passed, so its four bytes go out as they are, with no conversion to a
    // whole number.
    for (const float& coordinate : item.position) stream.WriteUInt32(&coordinate);
    StreamWriteString(stream, item.location);
  }
  StreamWriteString(stream, ispy.name);
  StreamWriteString(stream, ispy.type);
  StreamWriteBool(stream, ispy.active);
}

bool ReadProfileIspy(cStateReader& reader, cIspyState& ispy) {
  ispy.items.clear();
  uint32_t count = 0;
  // 22 bytes is the smallest possible item: 4 for the name's length, 2 flags, 12 for three
  // coordinates and 4 for the location's length. A count of 10 therefore needs at least 220 bytes
  // left.
  if (!reader.Count(count, 22)) return false;
  std::string name;
  for (uint32_t i = 0; i < count; ++i) {
    if (!reader.String(name)) return false;
    // Items are keyed by name, so a repeated name reads over the earlier item instead of adding
    // one.
    cIspyItemInfo& item = ispy.items[name];
    if (!reader.Bool(item.found) || !reader.Bool(item.interactive) || !reader.F32(item.position[0]) ||
        !reader.F32(item.position[1]) || !reader.F32(item.position[2]) || !reader.String(item.location))
      return false;
  }
  return reader.String(ispy.name) && reader.String(ispy.type) && reader.Bool(ispy.active);
}

}  // namespace

// The order of the writes is the format: nothing marks where a member begins, so each write needs
// its counterpart at the same place in ReadMembers. A member added to one side only shifts
// everything behind it.
void cGameProfile::SaveData(cStream& stream) {
  WriteProfileU32(stream, static_cast<uint32_t>(m_inventory.size()));
  for (const auto& [name, count] : m_inventory) {
    StreamWriteString(stream, name);
    stream.WriteUInt32(&count);
  }
  WriteProfileU32(stream, static_cast<uint32_t>(m_locations.size()));
  for (const auto& [name, record] : m_locations) {
    StreamWriteString(stream, name);
    record.Write(stream);
  }
  WriteProfileU32(stream, static_cast<uint32_t>(m_aims.size()));
  for (const cAimRecord& aim : m_aims) {
    stream.Write(&aim.state, sizeof aim.state);  // never byte-swapped
    StreamWriteString(stream, aim.id);
    StreamWriteWString(stream, aim.text);
  }
  WriteProfileU32(stream, static_cast<uint32_t>(m_shownTutorials.size()));
  for (const auto& [id, closed] : m_shownTutorials) {
    StreamWriteString(stream, id);
    StreamWriteBool(stream, closed);
  }
  StreamWriteBool(stream, m_tutorialsEnabled);
  StreamWriteBool(stream, m_expertMode);
  StreamWriteStringVector(stream, m_globalLoopSounds);
  StreamWriteStringVector(stream, m_cursorState.objectPaths);
  StreamWriteBool(stream, m_cursorState.reservedFlag);
  stream.WriteUInt32(&m_cursorState.hintCounter);
  WriteProfileU32(stream, static_cast<uint32_t>(m_ispyStates.size()));
  for (const cIspyState& ispy : m_ispyStates) WriteProfileIspy(stream, ispy);
  StreamWriteBool(stream, m_resetPending);
  StreamWriteStringVector(stream, m_diaryGoals);
  StreamWriteIntVector(stream, m_reservedNumbers);
  StreamWriteStringVector(stream, m_reservedStrings);
  WriteProfileU32(stream, static_cast<uint32_t>(m_reservedTriples.size()));
  for (const auto& [a, b, c] : m_reservedTriples) {
    StreamWriteString(stream, a);
    StreamWriteString(stream, b);
    StreamWriteString(stream, c);
  }
  StreamWriteStringVector(stream, m_journalPages);
  StreamWriteBool(stream, m_diaryOpen);
  m_stats.Write(stream);
  WriteProfileU32(stream, static_cast<uint32_t>(m_reservedStates.size()));
  for (const auto& [name, state] : m_reservedStates) {
    StreamWriteString(stream, name);
    StreamWriteBool(stream, state.flagA);
    StreamWriteBool(stream, state.flagB);
    stream.Write(state.bytes, sizeof state.bytes);
  }
  m_history.Write(stream);
  WriteStateBlock(stream, m_musicState);
  m_musicState.Seek(0, cStream::soBegin);
}

bool cGameProfile::LoadData(cStream& stream, int) {
  // Returning before ReadMembers matters, because that starts by clearing; this way the profile
  // keeps the state it already had.
  if (stream.GetSize() == 0) return true;
  cStateReader reader(stream);
  ReadMembers(reader);
  // ReadMembers returns nothing; the reader remembers a failed read, and this is where it becomes
  // the result.
  return reader.Ok();
}

// Each container cleared here is emptied just before its own count is read. After an early return
// the members before the fault hold the new data, the one at the fault may be partly filled, and
// the containers behind it keep their previous content.
void cGameProfile::ReadMembers(cStateReader& reader) {
  uint32_t count = 0;
  m_inventory.clear();
  // The second argument is the smallest size of one entry, here 4 bytes of name length and 4 of
  // item count. With 80 bytes left a count of 10 passes and 11 is refused before anything is
  // added.
  if (!reader.Count(count, 8)) return;
  for (uint32_t i = 0; i < count; ++i) {
    // The entry is added before it is read, so a shortfall inside it leaves it in place as the
    // last one. The aims, i-spy records and triples below work the same way.
    auto& [name, itemCount] = m_inventory.emplace_back();
    if (!reader.String(name) || !reader.I32(itemCount)) return;
  }
  // Records are found or created under their names, so a repeated name
  // reads into the same record.
  m_locations.clear();
  // Needed even when the data holds no locations: the old records are gone, and GetLocationRecord
  // renews the number only when it inserts.
  m_recordsRevision = NewScriptRecordsRevision();
  // Only the 4 bytes of the name's length are demanded per record; the rest is left to the
  // record's own Read.
  if (!reader.Count(count, 4)) return;
  std::string name;
  for (uint32_t i = 0; i < count; ++i)
    if (!reader.String(name) || !GetLocationRecord(name).Read(reader)) return;
  m_aims.clear();
  // 12 is 4 bytes of state plus the two text lengths.
  if (!reader.Count(count, 12)) return;
  for (uint32_t i = 0; i < count; ++i) {
    cAimRecord& aim = m_aims.emplace_back();
    if (!reader.U32(aim.state) || !reader.String(aim.id) || !reader.WString(aim.text)) return;
  }
  m_shownTutorials.clear();
  // 5 is the id's length and one flag.
  if (!reader.Count(count, 5)) return;
  for (uint32_t i = 0; i < count; ++i)
    if (!reader.String(name) || !reader.Bool(m_shownTutorials[name])) return;
  if (!reader.Bool(m_tutorialsEnabled) || !reader.Bool(m_expertMode) || !reader.StringVector(m_globalLoopSounds) ||
      !reader.StringVector(m_cursorState.objectPaths) || !reader.Bool(m_cursorState.reservedFlag) ||
      !reader.U32(m_cursorState.hintCounter))
    return;
  m_ispyStates.clear();
  // 13 is the item count, two text lengths and one flag: 4 + 8 + 1.
  if (!reader.Count(count, 13)) return;
  for (uint32_t i = 0; i < count; ++i)
    if (!ReadProfileIspy(reader, m_ispyStates.emplace_back())) return;
  if (!reader.Bool(m_resetPending) || !reader.StringVector(m_diaryGoals)) return;
  m_reservedNumbers.clear();
  if (!reader.Count(count, 4)) return;
  // The count was just checked against the bytes left, so the resize cannot outgrow the data and
  // the byte size computed below cannot overflow.
  m_reservedNumbers.resize(count);
  if (!reader.Bytes(m_reservedNumbers.data(), count * 4u)) return;
  if (!reader.StringVector(m_reservedStrings)) return;
  m_reservedTriples.clear();
  // Three text lengths of 4 bytes each.
  if (!reader.Count(count, 12)) return;
  for (uint32_t i = 0; i < count; ++i) {
    auto& [a, b, c] = m_reservedTriples.emplace_back();
    if (!reader.String(a) || !reader.String(b) || !reader.String(c)) return;
  }
  if (!reader.StringVector(m_journalPages) || !reader.Bool(m_diaryOpen) || !m_stats.Read(reader)) return;
  m_reservedStates.clear();
  // 14 is the name's length, two flags and the eight raw bytes: 4 + 2 + 8.
  if (!reader.Count(count, 14)) return;
  for (uint32_t i = 0; i < count; ++i) {
    if (!reader.String(name)) return;
    ReservedState& state = m_reservedStates[name];
    if (!reader.Bool(state.flagA) || !reader.Bool(state.flagB) || !reader.Bytes(state.bytes, sizeof state.bytes))
      return;
  }
  if (!m_history.Read(reader)) return;
  // The last member, so there is nothing left to skip on failure; LoadData sees it through the
  // reader's state.
  reader.Block(m_musicState);
}
