#pragma once
// "alpha_texture" ("aimg"): a colour image and an image whose grey gives the
// alpha: u32 colour length, colour image, u32 alpha length, alpha image.

#include "graphics/cResourceITexture.h"

class cResourceAlphaTexture : public cResourceITexture {
 public:
  using cResourceITexture::cResourceITexture;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool IsCompressible() override { return true; }
  const char* TypeName() const override { return "alpha_texture"; }
};
