/*
 * Loads a JPEG through cJpgDecoder. Only an unopenable source makes Load return false; a failed
 * decode is logged by ReportDecode and still returns true.
 */
#include "graphics/cResourceJpgTexture.h"

#include "foundation/cMemoryStream.h"
#include "graphics/cJpgDecoder.h"

cResource* cResourceJpgTexture::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceJpgTexture(name, source);
}

bool cResourceJpgTexture::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  bool decoded = false;
  SetTexture(cJpgDecoder::CreateTexture(stream, true, decoded));
  ReportDecode(decoded);
  return true;
}
