#pragma once
// "dds_texture": a DDS file whose top level is uploaded as stored.

#include "graphics/cResourceITexture.h"

class cResourceDDSTexture : public cResourceITexture {
 public:
  using cResourceITexture::cResourceITexture;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "dds_texture"; }
};
