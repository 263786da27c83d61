#pragma once
// The hand-written parser of the engine's XML subset: elements, attributes
// in double quotes, text, comments, the declaration and a UTF-8 signature.
// Entities: &quot; &lt; &rt; &gt; &amp; (and &#xA; in attribute values).

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/cXmlNode.h"

class cMemoryStream;

// Receives parse error texts. Silent unless a hook is set (tests set one).
using XmlTraceFn = void (*)(const char* message);
void SetXmlTraceHook(XmlTraceFn hook);
void XmlTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

class cXmlParser {
 public:
  // Reads from the stream's position to its end.
  explicit cXmlParser(cMemoryStream& stream);
  // A new root owned by the caller, or null on a syntax error.
  std::unique_ptr<cXmlNode> Parse();

 private:
  bool Next();
  void SkipSpace();
  bool ReadToken();
  void ReadQuoted();
  void ReadText();
  void SkipComment();
  void SkipToTagEnd();
  bool HandleToken(int& state, cXmlNode& root, cXmlNode*& current);
  bool HandleTagContent(int& state, cXmlNode*& current);

  const uint8_t* m_data;
  uint32_t m_size;
  uint32_t m_position;
  bool m_atEnd = false;
  std::string m_token;
  uint8_t m_char = 0;
};
