/*
 * Keeps an XML tree as a resource and moves it between a source, memory and a binary stream. Load
 * parses text when the source has a path and otherwise hands the bytes to ReadBinary, while
 * WriteData checks the depth and then recurses through WriteElement. ReadBinary takes the fields
 * in exactly the order WriteElement puts them out, so a change to the layout must be made in both.
 */
#include "resources/cResourceXml.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "resources/cXmlResourceCache.h"

namespace {

// Smallest encodings: an attribute is two empty strings, an element two
// empty strings and two zero counts.
constexpr uint32_t kMinAttributeBytes = 8;
constexpr uint32_t kMinElementBytes = 16;
// The product is taken in 64 bits because a damaged count could wrap in 32: 0x20000000 attributes
// of 8 bytes make 2^32, which would wrap to 0 and pass.
bool CountFits(cStream& stream, uint32_t count, uint32_t minBytes) {
  return static_cast<uint64_t>(count) * minBytes <= stream.GetBytesLeft();
}

}  // namespace

cResourceXml::cResourceXml(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResource* cResourceXml::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceXml(name, source);
}

bool cResourceXml::Load() {
  cMemoryStream data;
  if (!GetSource().OpenStream(data)) return false;
  if (!GetSource().GetPath().empty()) {
    m_document.ParseStream(data);
    return true;
  }
  if (ReadBinary(data, GetRoot())) return true;
  DK_ERROR("Binary XML resource \"%s\" is damaged", GetName().c_str());
  return false;
}

bool cResourceXml::Unload() {
  GetRoot().ClearChildren();
  return true;
}

void cResourceXml::Register() { RegisterIn(cXmlResourceCache::Instance()); }
void cResourceXml::Unregister() { UnregisterFrom(cXmlResourceCache::Instance()); }

bool cResourceXml::WriteData(cStream& target) {
  if (WriteBinary(target, GetRoot())) return true;
  DK_ERROR("XML resource \"%s\" nests deeper than %i levels: not written", GetName().c_str(), kXmlMaxDepth);
  return false;
}

bool cResourceXml::WriteBinary(cStream& stream, const cXmlNode& element) {
  // Checked before any byte goes out, so a refused tree writes nothing.
  if (element.NestsDeeperThan(kXmlMaxDepth)) return false;
  WriteElement(stream, element);
  return true;
}

void cResourceXml::WriteElement(cStream& stream, const cXmlNode& element) {
  StreamWriteString(stream, element.GetName());
  StreamWriteString(stream, element.GetValue());
  StreamWriteU32(stream, static_cast<uint32_t>(element.CountAttributes()));
  for (cXmlNode* a = element.GetFirstAttribute(); a; a = a->GetNext()) {
    StreamWriteString(stream, a->GetName());
    StreamWriteString(stream, a->GetValue());
  }
  StreamWriteU32(stream, static_cast<uint32_t>(element.CountChildren()));
  for (cXmlNode* c = element.GetFirstChild(); c; c = c->GetNext()) WriteElement(stream, *c);
}

bool cResourceXml::ReadBinary(cStream& stream, cXmlNode& element, int depth) {
  std::string name, value;
  if (!StreamReadString(stream, name) || !StreamReadString(stream, value)) return false;
  element.SetName(name);
  element.SetValue(value);
  uint32_t count = 0;
  // Checking the count against the bytes left stops a damaged value from adding up to four billion
  // empty attributes before the stream runs dry.
  if (!StreamReadU32(stream, count) || !CountFits(stream, count, kMinAttributeBytes)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    cXmlNode* attribute = element.AddAttribute(std::string());
    if (!StreamReadString(stream, name) || !StreamReadString(stream, value)) return false;
    attribute->SetName(name);
    attribute->SetValue(value);
  }
  if (!StreamReadU32(stream, count) || !CountFits(stream, count, kMinElementBytes)) return false;
  // The root is read at depth 0. An element at depth kXmlMaxDepth is accepted only without
  // children, which bounds the recursion whatever the data says.
  if (count > 0 && depth >= kXmlMaxDepth) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ReadBinary(stream, *element.AddChild(std::string()), depth + 1)) return false;
  }
  return true;
}
