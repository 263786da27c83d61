#pragma once
// Box fonts drawn on the OpenGL device through the offscreen driver: the
// font textures become device textures on first use, and the device is
// created as the game does, in a private per-user folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "FontTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextRenderer.h"

namespace fonttest {

// Device textures of the stand-in texture resources, by resource name.
inline std::map<std::string, std::unique_ptr<cDirectXTexture>>& DeviceTextures() {
  static std::map<std::string, std::unique_ptr<cDirectXTexture>> textures;
  return textures;
}

inline cDirectXTexture* DeviceTextureOf(cResource* resource) {
  auto it = DeviceTextures().find(resource->GetName());
  if (it != DeviceTextures().end()) return it->second.get();
  cMemoryStream data;
  if (!resource->GetSource().OpenStream(data)) return nullptr;
  auto texture = std::make_unique<cDirectXTexture>();
  if (!texture->CreateFromImage(data, 2, true)) return nullptr;
  return (DeviceTextures()[resource->GetName()] = std::move(texture)).get();
}

class FontRenderTest : public FontFolderTest {
 protected:
  // Mounts the box fonts, creates the device and registers "fontbox" as id 1.
  void SetUpRender(const std::string& homeName, const std::string& shortName) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    home = std::string(MV_BINARY_DIR) + "/" + homeName;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    FontFolderTest::SetUp();
    cResourceFont::sTextureAccess access;
    access.getRect = [](cResource* r, platform::sRdRect& rect) {
      cDirectXTexture* t = DeviceTextureOf(r);
      if (t) rect = t->GetRect();
      return t != nullptr;
    };
    access.bind = [](cResource* r, int stage) {
      cDirectXTexture* t = DeviceTextureOf(r);
      if (t) t->Bind(stage);
      return t != nullptr;
    };
    cResourceFont::SetTextureAccess(access);
    Mount();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    GetApplicationConfig()->SetString("short_name", shortName);
    GetApplicationConfig()->Load();
    graphics = GetGraphics();
    graphics->SetGameRect(0, 0, 1024, 768);
    cVideoSettings s = graphics->GetSettings();
    s.widescreen = false;
    ready = graphics->CreateDevice(s);
    ASSERT_EQ(GetTextRenderer()->RegisterFont(1, "fontbox"), 1);
  }
  void TearDown() override {
    DeviceTextures().clear();
    FontFolderTest::TearDown();
    std::filesystem::remove_all(home);
  }

  std::string home;
  cGraphicsTransforms transforms;
  cDirectXGraphics* graphics = nullptr;
  bool ready = false;
};

}  // namespace fonttest
