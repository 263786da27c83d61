#pragma once
// "text_resource": a text table carried by packs, read from an XML element
// of a description file or from its own binary form.

#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cTextManager.h"

class cTextResource : public cResource {
 public:
  cTextResource(const std::string& name, const cResourceSource& source);
  ~cTextResource() override;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  bool WriteData(cStream& target) override;
  void LoadFromXml(cXmlNode& element) override;
  const char* TypeName() const override { return "text_resource"; }

  const cTextTable& GetTable() const { return m_table; }

  // The binary form; a damaged or cut form leaves the table empty.
  static void WriteTable(cStream& stream, const cTextTable& table);
  static bool ReadTable(cStream& stream, cTextTable& table);

 private:
  // The table in the source's stored bytes.
  bool ReadStoredTable(cTextTable& table);

  cTextTable m_table;
};

cNamedResourceMap& GetTextResourceRegistry();
