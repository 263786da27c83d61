/*
 * Serialises a node tree to a stream: the declaration goes first, then WriteElement recurses depth
 * first, handing each level an indent one tab longer. Names are written as they are, while values
 * pass through XmlEscape.
 */
#include "foundation/XmlWriter.h"

#include "foundation/cStream.h"
#include "foundation/cXmlNode.h"

namespace {

const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void Put(cStream& stream, const std::string& piece) {
  if (!piece.empty()) stream.Write(piece.data(), static_cast<uint32_t>(piece.size()));
}

// Each piece is written whole, however long: the format has no limit.
void WriteElement(cStream& stream, const cXmlNode& node, const std::string& indent) {
  Put(stream, indent + "<" + node.GetName());
  for (const cXmlNode* a = node.GetFirstAttribute(); a; a = a->GetNext())
    Put(stream, " " + a->GetName() + "=\"" + XmlEscape(a->GetValue()) + "\"");
  const cXmlNode* child = node.GetFirstChild();
  // Only an element with neither children nor a value takes the short form "<a/>".
  if (!child && node.GetValue().empty()) {
    Put(stream, "/>");
    return;
  }
  Put(stream, ">" + XmlEscape(node.GetValue()));
  const std::string childIndent = indent + "\t";
  for (; child; child = child->GetNext()) {
    Put(stream, "\n");
    WriteElement(stream, *child, childIndent);
  }
  // The end tag gets its own line only after children; otherwise "<a>x</a>" stays together and no
  // white space joins the value.
  if (node.GetFirstChild()) Put(stream, "\n" + indent + "</" + node.GetName() + ">");
  else Put(stream, "</" + node.GetName() + ">");
}

}  // namespace

std::string XmlEscape(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      // Since carriage returns are dropped, "\r\n" and "\n" give the same output.
      case '\n': out += "&#xD;&#xA;"; break;
      case '\r': break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

void XmlWriteDocument(cStream& stream, const cXmlNode& root) {
  // The minus one leaves out the terminating zero.
  stream.Write(kDeclaration, sizeof kDeclaration - 1);
  WriteElement(stream, root, std::string());
}
