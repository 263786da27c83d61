#pragma once
// Box fonts drawn on the OpenGL device through the offscreen driver: the
// font atlases are real texture resources, turned into device textures at
// their first draw, and the device is created as the game does, in a private
// per-user folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestFolders.h"
#include "FontTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextRenderer.h"

namespace fonttest {

class FontRenderTest : public FontFolderTest {
 protected:
  // Mounts the box fonts, creates the device and registers "fontbox" as id 1.
  void SetUpRender(const std::string& homeName, const std::string& shortName) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    home = testfolders::MakeProcessFolder(homeName);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    FontFolderTest::SetUp();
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
    FontFolderTest::TearDown();
    std::filesystem::remove_all(home);
  }

  // A 2D view of the whole screen, y up, in pixels; kept until the next call.
  void ApplyScreenView() { gfxtest::ApplyScreenView(screenView); }

  std::string home;
  cCameraView screenView;
  cGraphicsTransforms transforms;
  cDirectXGraphics* graphics = nullptr;
  bool ready = false;
};

}  // namespace fonttest
