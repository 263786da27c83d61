// Pictures through the texture types the extensions name: the general
// path (PNG, BMP, TGA, JPEG), DDS, PVR, GIM and JIMG. A loaded texture is
// locked and read, as the first upload does.

#include "FuzzTarget.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cResourceITexture.h"

namespace {

void LoadPicture(const char* extension, const uint8_t* data, size_t size) {
  fuzz::cInputResource input(extension, data, size);
  auto* resource = input.As<cResourceITexture>();
  cDirectXTexture* texture = resource ? resource->GetTexture() : nullptr;
  if (!texture) return;
  cDirectXTexture::sLockedRect rect;
  if (!texture->Lock(rect)) return;
  uint32_t sum = 0;
  for (uint32_t row = 0; row < texture->GetHeight() && rect.bits; ++row) sum += rect.bits[size_t(row) * rect.pitch];
  texture->Unlock();
  (void)sum;
}

}  // namespace

MV_FUZZ_TARGET(image) { LoadPicture("png", data, size); }
MV_FUZZ_TARGET(dds) { LoadPicture("dds", data, size); }
MV_FUZZ_TARGET(pvr) { LoadPicture("pvr", data, size); }
MV_FUZZ_TARGET(gim) { LoadPicture("gim", data, size); }
MV_FUZZ_TARGET(jimg) { LoadPicture("jimg", data, size); }
