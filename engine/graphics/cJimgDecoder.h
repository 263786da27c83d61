#pragma once
// JIMG: a colour JPEG and a greyscale JPEG whose grey is the alpha.
// Layout (little-endian): u32 Lc, Lc bytes of colour JPEG, u32 La, La bytes
// of alpha JPEG.

#include "graphics/cJpgDecoder.h"

class cJimgDecoder : public cJpgDecoder {
 public:
  cJimgDecoder(const uint8_t* data, size_t size);

  // Fails when Lc or La run past the data.
  int ReadHeader(int& width, int& height) override;
  // Colour pass (B, G, R; alpha untouched), then the alpha pass over the
  // area both images cover.
  int Decode(uint8_t* bits, uint32_t pitch) override;

  static cDirectXTexture* CreateTexture(cStream& stream, bool managed, bool& decoded);
};
