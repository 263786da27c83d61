#pragma once
// "itexture": the base of every texture resource type. Owns the device
// texture made by the last load and keeps the texture registry by name.

#include <string>

#include "resources/cResource.h"

class cDirectXTexture;
class cMemoryStream;

class cResourceITexture : public cResource {
 public:
  cResourceITexture(const std::string& name, const cResourceSource& source);
  ~cResourceITexture() override;

  bool Unload() override;
  void Register() override;
  void Unregister() override;
  void LoadFromXml(cXmlNode& element) override;
  // The name and the memory the texture's surface takes.
  void GetInfo(cResourceInfo& info) override;
  bool CanWriteUnloaded() override { return true; }
  const char* TypeName() const override { return "itexture"; }

  // Null while unloaded or when the load failed. A reload replaces the
  // object: fetch it again rather than keeping the pointer.
  cDirectXTexture* GetTexture() const { return m_texture; }

  // Reloads every referenced texture (after the image format changed); the
  // references held elsewhere stay valid.
  static void ReloadAll();

 protected:
  // Deletes the previous texture unless it is the same object.
  void SetTexture(cDirectXTexture* texture);
  // Shared tail of the JPEG-family loads: logs when nothing usable came out.
  void ReportDecode(bool decoded);

  cDirectXTexture* m_texture = nullptr;
};
