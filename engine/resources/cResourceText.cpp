/*
 * Stores texts in three nested levels, chapter, section and phrase, filled either from XML or from
 * a binary form. The binary form repeats one pattern, a count followed by named records, so a
 * single template reads all levels and passes the work down through nested lambdas. Sizes read
 * from a stream are checked against the bytes left before they are used. WriteTable and ReadTable
 * must stay mirror images of each other.
 */
#include "resources/cResourceText.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlNode.h"

namespace {

// Smallest record of every level: a name length and a count (or text length).
constexpr uint64_t kMinRecordBytes = 8;

// Rejects a damaged count before the loop starts: with 16 bytes left, at most 16 / 8 = 2 records
// can follow. The product is formed in 64 bits so that it cannot wrap.
bool CountFits(cStream& stream, uint32_t count) {
  return static_cast<uint64_t>(count) * kMinRecordBytes <= stream.GetBytesLeft();
}

// The length counts UTF-16 units, not bytes. Each unit is put together low byte first, whatever
// the byte order of the machine: 0x41, 0x04 gives 0x0441. The check uses 64 bits, since a length
// of 0x80000000 doubled would be 0 in 32 bits.
bool ReadWide(cStream& stream, std::u16string& text) {
  uint32_t length = 0;
  if (!StreamReadU32(stream, length)) return false;
  if (static_cast<uint64_t>(length) * 2 > stream.GetBytesLeft()) return false;
  text.resize(length);
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t bytes[2];
    if (stream.Read(bytes, 2) != 2) return false;
    text[i] = static_cast<char16_t>(bytes[0] | bytes[1] << 8);
  }
  return true;
}

// Counterpart of ReadWide: the unit count, then the low and the high byte of every unit.
void WriteWide(cStream& stream, const std::u16string& text) {
  StreamWriteU32(stream, static_cast<uint32_t>(text.size()));
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The value is read straight into map[name], so a repeated name replaces the earlier record: the
// nested read clears that level first. On failure the map may be left partly filled, and the
// outermost caller has to clean up.
template <class Map, class ReadValue>
bool ReadLevel(cStream& stream, Map& map, ReadValue readValue) {
  map.clear();
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || !CountFits(stream, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    if (!StreamReadString(stream, name) || !readValue(map[name])) return false;
  }
  return true;
}

}  // namespace

cNamedResourceMap& GetTextResourceRegistry() {
  static cNamedResourceMap map;
  return map;
}

cTextResource::cTextResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cTextResource::~cTextResource() = default;

cResource* cTextResource::Create(const std::string& name, const cResourceSource& source) {
  return new cTextResource(name, source);
}

bool cTextResource::Load() {
  // A table that is already filled, for instance by LoadFromXml, is kept and the source is not
  // opened.
  if (!m_table.empty()) return true;
  return ReadStoredTable(m_table);
}

bool cTextResource::ReadStoredTable(cTextTable& table) {
  cMemoryStream data;
  if (!GetSource().OpenStream(data)) return false;
  return ReadTable(data, table);
}

bool cTextResource::Unload() {
  m_table.clear();
  return true;
}

void cTextResource::Register() { RegisterIn(GetTextResourceRegistry()); }
void cTextResource::Unregister() { UnregisterFrom(GetTextResourceRegistry()); }

bool cTextResource::WriteData(cStream& target) {
  // Packs are written without loading pack entries first; an entry that was
  // never loaded still holds its table in the stored bytes. It is read and
  // written anew, so the counts follow the byte-order switch of this pack.
  if (m_table.empty() && !GetSource().IsDescribed() && GetSource().GetPath().empty()) {
    // Read into a local table, so that writing a pack does not leave this resource loaded.
    cTextTable stored;
    if (!ReadStoredTable(stored)) {
      DK_ERROR("Text table \"%s\" is damaged", GetName().c_str());
      return false;
    }
    WriteTable(target, stored);
    return true;
  }
  WriteTable(target, m_table);
  return true;
}

// Merges into the present table: two chapters of the same name join their sections, and a repeated
// phrase takes the later text. Elements with other tags are skipped, and a phrase without a "text"
// attribute uses "def" as its text.
void cTextResource::LoadFromXml(cXmlNode& element) {
  for (cXmlNode* chapter = element.GetFirstChild(); chapter; chapter = chapter->GetNext()) {
    if (chapter->GetName() != "chapter") continue;
    cTextSections& sections = m_table[TextTableUtil::NameOf(*chapter, "default")];
    for (cXmlNode* section = chapter->GetFirstChild(); section; section = section->GetNext()) {
      if (section->GetName() != "section") continue;
      cTextPhrases& phrases = sections[TextTableUtil::NameOf(*section, "default")];
      for (cXmlNode* phrase = section->GetFirstChild(); phrase; phrase = phrase->GetNext()) {
        if (phrase->GetName() != "phrase") continue;
        cXmlNode* text = phrase->FindAttribute("text");
        phrases[TextTableUtil::NameOf(*phrase, "def")] =
            TextTableUtil::PrepareText(text ? text->GetValue() : "def", false);
      }
    }
  }
}

// Writes the count ahead of the records at each level, as ReadLevel expects, with the text in
// place of a nested count at the lowest.
void cTextResource::WriteTable(cStream& stream, const cTextTable& table) {
  StreamWriteU32(stream, static_cast<uint32_t>(table.size()));
  for (const auto& [chapter, sections] : table) {
    StreamWriteString(stream, chapter);
    StreamWriteU32(stream, static_cast<uint32_t>(sections.size()));
    for (const auto& [section, phrases] : sections) {
      StreamWriteString(stream, section);
      StreamWriteU32(stream, static_cast<uint32_t>(phrases.size()));
      for (const auto& [phrase, text] : phrases) {
        StreamWriteString(stream, phrase);
        WriteWide(stream, text);
      }
    }
  }
}

bool cTextResource::ReadTable(cStream& stream, cTextTable& table) {
  bool ok = ReadLevel(stream, table, [&](cTextSections& sections) {
    return ReadLevel(stream, sections, [&](cTextPhrases& phrases) {
      return ReadLevel(stream, phrases, [&](std::u16string& text) { return ReadWide(stream, text); });
    });
  });
  // A failure at any depth empties the whole table, so half-read data is neither used nor mistaken
  // by Load for a filled table.
  if (!ok) table.clear();
  return ok;
}
