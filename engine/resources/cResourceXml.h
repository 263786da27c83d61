#pragma once
// "xml": an XML document, parsed from text in folders and read from a
// compact binary form in packs.

#include "foundation/cXmlDocument.h"
#include "resources/cResource.h"

class cResourceXml : public cResource {
 public:
  cResourceXml(const std::string& name, const cResourceSource& source);
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool WriteData(cStream& target) override;
  bool CanWriteUnloaded() override { return false; }
  const char* TypeName() const override { return "xml"; }

  cXmlDocument& GetDocument() { return m_document; }
  cXmlNode& GetRoot() { return m_document.GetRoot(); }

  // The binary form: name, value, attributes (count, name/value pairs),
  // children (count, each the same way). Reading stops at damaged data and
  // keeps what was read. Both refuse trees nested deeper than kXmlMaxDepth;
  // the writer then writes nothing.
  static bool WriteBinary(cStream& stream, const cXmlNode& element);
  static bool ReadBinary(cStream& stream, cXmlNode& element, int depth = 0);

 private:
  // Recursion bounded by the depth WriteBinary checked.
  static void WriteElement(cStream& stream, const cXmlNode& element);

  cXmlDocument m_document;
};
