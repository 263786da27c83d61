#pragma once
// Draws a picture letterboxed on a black image of the desktop's size and
// saves it as a 24-bit Windows bitmap (the wallpaper file), and picks the
// screen-size variant of a model ("mainmenu_1024x768" before "mainmenu").
// The singleton holds the screen size taken from the graphics device when it
// is made; the wallpaper drawing needs no state.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"

class cDirectXTexture;
class cResourceGScene;

class TextureRepacker : public cSingleton<TextureRepacker> {
 public:
  TextureRepacker();

  void SetResolution(int width, int height);
  const std::string& GetSuffix() const { return m_suffix; }
  // The model under name + suffix, else under name; null when neither
  // exists. One reference added.
  cResourceGScene* FindModelVariant(const std::string& name) const;

  // Width or height 0 takes the picture's own size.
  static bool SaveWallpaper(cDirectXTexture* texture, const std::string& path, int width, int height);

  // The picture's place on the image: full width or full height, centred.
  struct sPlacement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  static sPlacement PlacePicture(int pictureWidth, int pictureHeight, int width, int height);
  // A bottom-up 24-bit bitmap of top-first B, G, R rows; false when the file
  // cannot be written.
  static bool WriteBmp24(const std::string& path, const std::vector<uint8_t>& bgr, int width, int height);

 private:
  int m_width = 0;
  int m_height = 0;
  std::string m_suffix;
};

TextureRepacker* GetTextureRepacker();
