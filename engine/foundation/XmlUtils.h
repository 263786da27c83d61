#pragma once
// Small attribute accessors used wherever XML settings are read.

#include <string>

class cXmlNode;

// The attribute's value, or default when the node lacks it (a present but
// empty attribute gives ""). A null node gives the default.
std::string XmlGetAttribute(const cXmlNode* node, const std::string& name,
                            const std::string& defaultValue);
// atoi of the attribute's value (0 for non-numeric text), or the default
// when the attribute is missing.
int XmlGetIntAttribute(const cXmlNode* node, const std::string& name, int defaultValue);
