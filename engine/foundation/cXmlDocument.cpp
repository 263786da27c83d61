/*
 * Parses into a separate tree and swaps it into the root held by value, so references to the root
 * stay valid.
 */
#include "foundation/cXmlDocument.h"

#include "foundation/XmlParser.h"
#include "foundation/XmlWriter.h"
#include "foundation/cMemoryStream.h"

cXmlDocument::cXmlDocument() : m_root("default") {}

cXmlDocument::cXmlDocument(const std::string& rootName) : m_root(rootName) {}

cXmlDocument::cXmlDocument(cStream& stream) {
  cMemoryStream memory(stream);
  ParseStream(memory);
}

bool cXmlDocument::ParseStream(cMemoryStream& stream) {
  m_root.ClearChildren();
  std::unique_ptr<cXmlNode> parsed = cXmlParser(stream).Parse();
  if (!parsed) return false;
  // The old name and value move into the temporary tree and are freed with it.
  m_root.Swap(*parsed);
  return true;
}

bool cXmlDocument::ParseText(const std::string& text) {
  cMemoryStream stream;
  stream.Write(text.data(), static_cast<uint32_t>(text.size()));
  // Writing leaves the position at the end, so it is rewound for parsing.
  stream.Seek(0, cStream::soBegin);
  return ParseStream(stream);
}

bool cXmlDocument::Save(cStream& stream) const {
  stream.SetSize(0);
  XmlWriteDocument(stream, m_root);
  return true;
}
