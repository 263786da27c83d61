#pragma once
// "jimg_texture": a colour JPEG with a second, greyscale JPEG for the alpha.

#include "graphics/cResourceITexture.h"

class cResourceJIMGTexture : public cResourceITexture {
 public:
  using cResourceITexture::cResourceITexture;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  bool IsCompressible() override { return false; }
  const char* TypeName() const override { return "jimg_texture"; }
};
