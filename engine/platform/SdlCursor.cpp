/*
 * Loads a picture through SDL_image and makes a colour cursor of it, which the caller then owns.
 */
#include "platform/SdlCursor.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

namespace platform {

CursorHandle LoadCursorImage(const std::string& path, int hotX, int hotY) {
  SDL_Surface* image = IMG_Load(path.c_str());
  if (!image) return nullptr;
  // The hotspot must lie inside the picture.
  if (hotX < 0 || hotX >= image->w) hotX = 0;
  if (hotY < 0 || hotY >= image->h) hotY = 0;
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, hotX, hotY);
  // SDL copies the pixels into the cursor, so the surface is released whether or not that worked.
  SDL_FreeSurface(image);
  return cursor;
}

}  // namespace platform
