/*
 * Decodes an image into a device texture and hands it to the base class. A failed decode still
 * counts as loaded, with a null texture.
 */
#include "graphics/cResourceTexture.h"

#include <memory>

#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXTexture.h"

cResource* cResourceTexture::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceTexture(name, source);
}

bool cResourceTexture::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  // Format 0: the device's current image format (A8R8G8B8 or DXT3).
  auto texture = std::make_unique<cDirectXTexture>();
  if (!texture->CreateFromImage(stream, 0, true)) texture.reset();
  SetTexture(texture.release());
  return true;
}

bool cResourceTexture::IsCompressible() {
  const std::string& path = GetSource().GetPath();
  // Guards the subtraction below, which would wrap for a path shorter than three characters.
  if (path.size() <= 3) return true;
  std::string tail = path.substr(path.size() - 3);
  return tail != "jpg" && tail != "png";
}
