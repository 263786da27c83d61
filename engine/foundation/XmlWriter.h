#pragma once
// Writes an element tree as tab-indented UTF-8 XML text.

#include <string>

class cStream;
class cXmlNode;

// Escapes & LF CR " < > for element text and attribute values; carriage
// returns are dropped and line feeds become "&#xD;&#xA;".
std::string XmlEscape(const std::string& value);
// The 39-byte declaration and then the root element.
void XmlWriteDocument(cStream& stream, const cXmlNode& root);
