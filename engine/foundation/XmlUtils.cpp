/*
 * Reads one named attribute of a node as text or as an integer, and falls back to the caller's
 * default when the node is null or lacks the attribute.
 */
#include "foundation/XmlUtils.h"

#include <cstdlib>

#include "foundation/cXmlNode.h"

std::string XmlGetAttribute(const cXmlNode* node, const std::string& name,
                            const std::string& defaultValue) {
  const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
  return attribute ? attribute->GetValue() : defaultValue;
}

int XmlGetIntAttribute(const cXmlNode* node, const std::string& name, int defaultValue) {
  const cXmlNode* attribute = node ? node->FindAttribute(name) : nullptr;
  return attribute ? std::atoi(attribute->GetValue().c_str()) : defaultValue;
}
