#pragma once
// Makes a picture of the game the desktop wallpaper: the picture is drawn
// letterboxed at the desktop's size into "<wallpaper_directory>Droveks
// Wallpaper.bmp", then the desktop's settings command (GNOME's gsettings,
// when found on PATH) sets it, stretched. True only when the command
// succeeded; the bitmap stays written either way.

#include <string>

#include "platform/RenderDevice.h"

class cDirectXTexture;

class WallpaperManager {
 public:
  using DesktopInfoSource = bool (*)(platform::sDisplayInfo& info);
  static constexpr const char* kFileName = "Droveks Wallpaper.bmp";

  static bool SetWallpaper(cDirectXTexture* texture);
  // Where the desktop size comes from; null restores the display layer.
  static void SetDesktopInfoSource(DesktopInfoSource source);
  // A file:// address with every byte outside the unreserved set and "/"
  // percent-encoded.
  static std::string FileAddress(const std::string& path);
};
