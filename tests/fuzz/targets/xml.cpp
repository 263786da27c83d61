// XML as the game reads it: text from a loose file, binary from a pack
// entry; the tree is walked and written to the binary form again.

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlNode.h"
#include "resources/cResourceXml.h"

namespace {

// Walks the tree as readers of game data do: names, values, attributes.
size_t CountXmlNodes(const cXmlNode& node, int depth = 0) {
  if (depth > kXmlMaxDepth) return 0;
  size_t n = 1 + size_t(node.CountAttributes()) + node.GetValue().size();
  for (const cXmlNode* child = node.GetFirstChild(); child; child = child->GetNext())
    n += CountXmlNodes(*child, depth + 1);
  return n;
}

void UseXml(cResourceXml* xml) {
  if (!xml) return;
  CountXmlNodes(xml->GetRoot());
  cMemoryStream again;
  if (!xml->WriteData(again)) return;
  again.Seek(0, 0);
  cXmlNode read;
  cResourceXml::ReadBinary(again, read);
}

}  // namespace

MV_FUZZ_TARGET(xml_text) {
  fuzz::cInputResource input("xml", data, size, fuzz::eSource::kLooseFile);
  UseXml(input.As<cResourceXml>());
}

MV_FUZZ_TARGET(xml_binary) {
  fuzz::cInputResource input("xml", data, size);
  UseXml(input.As<cResourceXml>());
}
