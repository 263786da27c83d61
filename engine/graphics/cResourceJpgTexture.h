/*
 * Declares the texture resource for JPEG sources, which opts out of compression and inherits
 * texture ownership and registration from cResourceITexture.
 */
#pragma once
// "jpg_texture": a plain JPEG file.

#include "graphics/cResourceITexture.h"

class cResourceJpgTexture : public cResourceITexture {
 public:
  using cResourceITexture::cResourceITexture;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "jpg_texture"; }
};
