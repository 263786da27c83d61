/*
 * Turns a texture into the desktop background in three steps: find the desktop size, have
 * TextureRepacker write the bitmap, then run the settings command for the style and for the file's
 * address. An unknown size or a failed style change is only logged; failure of another step ends
 * the call with false.
 */
#include "frontend/WallpaperManager.h"

#include "foundation/Log.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/TextureRepacker.h"
#include "frontend/cAppLinks.h"
#include "platform/PlatformShell.h"

namespace {

WallpaperManager::DesktopInfoSource g_desktopInfoSource = nullptr;

constexpr const char* kWallpaperCommand = "gsettings";
constexpr const char* kWallpaperSchema = "org.gnome.desktop.background";

bool ReadDesktopSize(int& width, int& height) {
  platform::sDisplayInfo info;
  const bool known = g_desktopInfoSource ? g_desktopInfoSource(info) : platform::GetDisplayInfo(info);
  width = known ? info.screenWidth : 0;
  height = known ? info.screenHeight : 0;
  return width > 0 && height > 0;
}

// Runs one settings change; its exit status (-1 when it did not start).
int RunWallpaperSetting(const std::string& key, const std::string& value) {
  return platform::SpawnAndWait({kWallpaperCommand, "set", kWallpaperSchema, key, value});
}

}  // namespace

void WallpaperManager::SetDesktopInfoSource(DesktopInfoSource source) { g_desktopInfoSource = source; }

std::string WallpaperManager::FileAddress(const std::string& path) {
  std::string address = "file://";
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    address += PercentEncode(path.substr(start, slash - start));
    if (slash < path.size()) address += '/';
    start = slash + 1;
  }
  return address;
}

bool WallpaperManager::SetWallpaper(cDirectXTexture* texture) {
  // The file name is appended without a separator, so the configured directory must end with its
  // own slash.
  const std::string path = GetApplicationConfig()->GetString("wallpaper_directory") + kFileName;
  int width = 0, height = 0;
  if (!ReadDesktopSize(width, height)) {
    DK_WARNING("Can not determine desktop resolution");
    // Zero sizes make SaveWallpaper keep the picture's own size; one of the two may have been read
    // as positive.
    width = height = 0;
  }
  if (!TextureRepacker::SaveWallpaper(texture, path, width, height)) return false;
  if (platform::FindOnPath(kWallpaperCommand).empty()) {
    DK_LOG("Set wallpaper failed with error %d", -1);
    return false;
  }
  const int styleStatus = RunWallpaperSetting("picture-options", "stretched");
  if (styleStatus != 0) DK_LOG("Can not open registry key to set wallpaper stretching");
  DK_LOG("Setting wallpaper to \"%s\"", path.c_str());
  const int status = RunWallpaperSetting("picture-uri", FileAddress(path));
  if (status != 0) {
    DK_LOG("Set wallpaper failed with error %d", status);
    return false;
  }
  return true;
}
