/*
 * Writes a texture as a letterboxed wallpaper bitmap and looks up models by a screen-size suffix.
 * SaveWallpaper reads the pixels back as BGRA, lets PlacePicture choose a centred rectangle,
 * resamples the picture into a black BGR image and hands that to WriteBmp24. Those steps are
 * static and share no state. Only the model lookup depends on the instance, through the suffix
 * that SetResolution builds.
 */
#include "frontend/TextureRepacker.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/cFileStream.h"
#include "graphics/BgraResample.h"
#include "graphics/DxtDecoder.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cResourceGScene.h"

namespace {

// The texture's used rectangle as B, G, R, A rows; empty when it has no CPU
// pixels or a format that cannot be read back.
std::vector<uint8_t> ReadWallpaperPixels(cDirectXTexture& texture) {
  cDirectXTexture::sLockedRect locked;
  if (!texture.Lock(locked)) return {};
  const uint32_t width = texture.GetWidth(), height = texture.GetHeight();
  std::vector<uint8_t> bgra;
  if (cTextureFormat::IsDxt(texture.GetFormat())) {
    bgra = DecodeDxt(texture.GetFormat(), locked.bits, width, height, locked.pitch);
  } else if (cTextureFormat::BitsPerPixel(texture.GetFormat()) == 32) {
    // Rows are copied one by one because the locked pitch may be larger than width * 4. Any other
    // format leaves the result empty, which SaveWallpaper reports as a failure.
    bgra.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
      std::copy_n(locked.bits + size_t(y) * locked.pitch, size_t(width) * 4, &bgra[size_t(y) * width * 4]);
  }
  texture.Unlock();
  return bgra;
}

// Low byte first, as bitmap headers need it: 54 in 4 bytes becomes 36 00 00 00 in hex.
void PutWallpaperLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

TextureRepacker* GetTextureRepacker() { return TextureRepacker::Instance(); }

TextureRepacker::TextureRepacker() {
  // Without a graphics device the suffix becomes "_0x0", so FindModelVariant normally ends at the
  // plain name.
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  SetResolution(graphics ? graphics->GetWidth() : 0, graphics ? graphics->GetHeight() : 0);
}

void TextureRepacker::SetResolution(int width, int height) {
  m_width = width;
  m_height = height;
  m_suffix = "_" + std::to_string(width) + "x" + std::to_string(height);
}

cResourceGScene* TextureRepacker::FindModelVariant(const std::string& name) const {
  if (cResourceGScene* variant = cResourceGScene::Find(name + m_suffix)) return variant;
  return cResourceGScene::Find(name);
}

TextureRepacker::sPlacement TextureRepacker::PlacePicture(int pictureWidth, int pictureHeight, int width,
                                                          int height) {
  const double aspect = double(pictureWidth) / pictureHeight;
  sPlacement place;
  // A picture wider than the image takes the full width, otherwise the full height. 1024x768 on
  // 1280x1024 (1.333 against 1.25) gives 1280x960 at y 32; on 1920x1080 it gives 1440x1080 at x
  // 240. The tolerance sends equal aspects to the second case despite rounding noise.
  if (aspect - double(width) / height > 0.0001) {
    place.width = width;
    place.height = int(std::lround(width / aspect));
    place.y = (height - place.height) / 2;
  } else {
    place.height = height;
    place.width = int(std::lround(aspect * height));
    place.x = (width - place.width) / 2;
  }
  return place;
}

bool TextureRepacker::WriteBmp24(const std::string& path, const std::vector<uint8_t>& bgr, int width, int height) {
  // Bitmap rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t pixelBytes = rowBytes * uint32_t(height);
  std::vector<uint8_t> file;
  file.reserve(54 + pixelBytes);
  file.push_back('B');
  file.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after them.
  PutWallpaperLE(file, 54 + pixelBytes, 4);
  PutWallpaperLE(file, 0, 4);
  PutWallpaperLE(file, 54, 4);
  PutWallpaperLE(file, 40, 4);
  PutWallpaperLE(file, uint32_t(width), 4);
  // A positive height marks the rows as bottom-up, so the loop below must start with the last row.
  PutWallpaperLE(file, uint32_t(height), 4);
  PutWallpaperLE(file, 1, 2);
  PutWallpaperLE(file, 24, 2);
  PutWallpaperLE(file, 0, 4);
  PutWallpaperLE(file, pixelBytes, 4);
  PutWallpaperLE(file, 2835, 4);
  PutWallpaperLE(file, 2835, 4);
  PutWallpaperLE(file, 0, 4);
  PutWallpaperLE(file, 0, 4);
  for (int y = height - 1; y >= 0; --y) {
    const uint8_t* row = &bgr[size_t(y) * width * 3];
    file.insert(file.end(), row, row + size_t(width) * 3);
    file.resize(file.size() + (rowBytes - uint32_t(width) * 3), 0);
  }
  cFileStream stream(path, 0, 6, 2);
  return stream.IsOpen() && stream.Write(file.data(), uint32_t(file.size())) == file.size();
}

bool TextureRepacker::SaveWallpaper(cDirectXTexture* texture, const std::string& path, int width, int height) {
  if (!texture) {
    DK_ERROR("Trying to set non-existing wallpaper");
    return false;
  }
  const int pictureWidth = int(texture->GetWidth()), pictureHeight = int(texture->GetHeight());
  const std::vector<uint8_t> bgra = ReadWallpaperPixels(*texture);
  if (pictureWidth <= 0 || pictureHeight <= 0 || bgra.empty()) {
    DK_ERROR("Wallpapers: GetLevelDesc failed");
    return false;
  }
  // One zero is enough to replace both sizes, so the picture is never fitted to half a size.
  if (width == 0 || height == 0) {
    width = pictureWidth;
    height = pictureHeight;
  }
  // Negative sizes are refused before the casts could turn them into huge values. The limit of
  // 2^28 pixels (16384 x 16384 just passes) keeps even padded rows within 2^30 bytes, which fits
  // the 32-bit sizes in WriteBmp24.
  if (width < 0 || height < 0 || size_t(width) * size_t(height) > size_t(1) << 28) {
    DK_ERROR("Wallpapers: CreateOffscreenPlainSurface failed (%d x %d)", width, height);
    return false;
  }
  std::vector<uint8_t> bgr(size_t(width) * height * 3, 0);
  const sPlacement place = PlacePicture(pictureWidth, pictureHeight, width, height);
  // The target pointer starts at the placement's corner and the stride is that of the whole image,
  // so the bars around the picture keep their zeros.
  ResampleBgra(bgra.data(), pictureWidth, pictureHeight, &bgr[(size_t(place.y) * width + size_t(place.x)) * 3],
               place.width, place.height, size_t(width) * 3, 3);
  if (!WriteBmp24(path, bgr, width, height)) {
    DK_ERROR("Wallpapers: can not write wallpapers to file \"%s\"", path.c_str());
    return false;
  }
  return true;
}
