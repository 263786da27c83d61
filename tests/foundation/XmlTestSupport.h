/*
 * Flattens a cXmlNode tree into one string by depth-first recursion, so that two trees can be
 * compared with a single string equality check.
 */
#pragma once
// Compact text form of an element tree for comparisons:
// name[attr=value,...]{text}(child child ...)

#include <string>

#include "foundation/cXmlNode.h"

inline std::string DumpXml(const cXmlNode& node) {
  std::string out = node.GetName();
  if (node.GetFirstAttribute()) {
    out += "[";
    for (const cXmlNode* a = node.GetFirstAttribute(); a; a = a->GetNext()) {
      out += a->GetName() + "=" + a->GetValue();
      if (a->GetNext()) out += ",";
    }
    out += "]";
  }
  // A node with an empty value gets no braces: an element t holding 5 dumps as t{5}, an empty one
  // as t.
  if (!node.GetValue().empty()) out += "{" + node.GetValue() + "}";
  if (node.GetFirstChild()) {
    out += "(";
    for (const cXmlNode* c = node.GetFirstChild(); c; c = c->GetNext()) {
      out += DumpXml(*c);
      if (c->GetNext()) out += " ";
    }
    out += ")";
  }
  return out;
}
