/*
 * Opens the source, lets cJimgDecoder build the texture, stores it and then reports; the order
 * matters because ReportDecode looks at the stored texture.
 */
#include "graphics/cResourceJIMGTexture.h"

#include "foundation/cMemoryStream.h"
#include "graphics/cJimgDecoder.h"

cResource* cResourceJIMGTexture::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceJIMGTexture(name, source);
}

bool cResourceJIMGTexture::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  bool decoded = false;
  SetTexture(cJimgDecoder::CreateTexture(stream, true, decoded));
  ReportDecode(decoded);
  return true;
}
