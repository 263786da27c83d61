#pragma once
// "texture": every other image format (PNG, TGA, BMP, PVR, GIM).

#include "graphics/cResourceITexture.h"

class cResourceTexture : public cResourceITexture {
 public:
  using cResourceITexture::cResourceITexture;
  static cResource* Create(const std::string& name, const cResourceSource& source);

  bool Load() override;
  // False for sources named "...jpg" or "...png", which gain nothing from
  // packing; the test is case-sensitive.
  bool IsCompressible() override;
  const char* TypeName() const override { return "texture"; }
};
