#pragma once
// An XML document: the root element held by value, the parser entry and the
// tab-indented writer.

#include <string>

#include "foundation/cXmlNode.h"

class cStream;
class cMemoryStream;

class cXmlDocument {
 public:
  // The root is named "default".
  cXmlDocument();
  explicit cXmlDocument(const std::string& rootName);
  // Reads and parses the whole stream; the root has the empty name. Callers
  // that need the outcome use ParseStream.
  explicit cXmlDocument(cStream& stream);
  virtual ~cXmlDocument() = default;

  cXmlNode& GetRoot() { return m_root; }
  const cXmlNode& GetRoot() const { return m_root; }

  // Replaces the root's children and attributes by the parsed tree. On a
  // syntax error returns false; the root keeps its name and value and is left
  // with no children or attributes. Nothing is logged.
  bool ParseStream(cMemoryStream& stream);
  // Convenience for callers holding text.
  bool ParseText(const std::string& text);
  // Truncates the stream and writes the document as UTF-8 text. Write errors
  // of the stream are not detected; always true.
  bool Save(cStream& stream) const;

 private:
  cXmlNode m_root;
};
