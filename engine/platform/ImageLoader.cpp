/*
 * Decodes image bytes held in memory into tightly packed 32-bit pixels, and writes such pixels out
 * as BMP. DecodeImageBgra picks the loader and hands its surface to Convert, which brings it to
 * one pixel format and copies it into the caller's image.
 */
#include "platform/ImageLoader.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace platform {

namespace {

// Takes over the surface and frees it on every path; `out` is untouched when it returns false.
bool Convert(SDL_Surface* surface, sBgraImage& out) {
  // An empty surface has no pixel memory to copy from.
  if (surface->w <= 0 || surface->h <= 0) {
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (argb == nullptr) return false;
  out.width = uint32_t(argb->w);
  out.height = uint32_t(argb->h);
  out.pixels.resize(size_t(out.width) * out.height * 4);
  SDL_LockSurface(argb);
  // Copied row by row because the surface's pitch may be larger than width * 4, while the output
  // has no padding.
  for (uint32_t y = 0; y < out.height; ++y)
    std::memcpy(out.pixels.data() + size_t(y) * out.width * 4,
                static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch), size_t(out.width) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace

bool DecodeImageBgra(const uint8_t* data, size_t size, eImageType type, sBgraImage& out) {
  // SDL takes the size as an int, hence the upper limit.
  if (data == nullptr || size == 0 || size > 0x7fffffff) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
  if (rw == nullptr) return false;
  // IMG_LoadTyped_RW would still try every format whose magic matches.
  SDL_Surface* surface = type == eImageType::kPng   ? IMG_LoadPNG_RW(rw)
                         : type == eImageType::kBmp ? IMG_LoadBMP_RW(rw)
                         : type == eImageType::kTga ? IMG_LoadTGA_RW(rw)
                                                    : IMG_LoadJPG_RW(rw);
  // The typed loaders leave the stream open, so it is closed here whether or not decoding worked.
  SDL_RWclose(rw);
  return surface != nullptr && Convert(surface, out);
}

bool SaveBmpBgra(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch) {
  // The surface borrows the caller's pixels: saving only reads them, and freeing the surface
  // leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), int(width), int(height), 32,
                                                      int(pitch), SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return false;
  bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace platform
