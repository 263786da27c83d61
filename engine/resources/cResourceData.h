#pragma once
// "data": raw bytes; also the type of every file whose extension no type
// claims.

#include "foundation/cMemoryStream.h"
#include "resources/cResource.h"

class cResourceData : public cResource {
 public:
  cResourceData(const std::string& name, const cResourceSource& source);
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool Unload() override;
  void Register() override;
  void Unregister() override;
  const char* TypeName() const override { return "data"; }

  // The bytes while loaded.
  cMemoryStream& GetStream() { return m_data; }

 private:
  cMemoryStream m_data;
};
