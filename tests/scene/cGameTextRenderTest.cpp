// "text" objects from scene XML drawn on the OpenGL device through the
// offscreen driver: the box font comes from a mounted folder with its PNG
// atlases as texture resources, and the glyph colours appear where the
// layout puts them.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "graphics/FontRenderTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cTextRenderer.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

namespace {

// Box font glyph colours.
constexpr std::array<int, 3> kRed{255, 0, 0}, kCyan{0, 255, 255}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kMagenta{255, 0, 255}, kBlack{0, 0, 0};

// A text area fills the 1024 x 768 viewport: right alignment ends a line at
// x + 1024, centre alignment centres it on x + 512.
const char* const kTextRenderScene =
    "<scene>"
    "<text name=\"left\" font_id=\"1\" text=\"aH\" local=\"1 0 0 0 1 0 0 0 1 100 100 0\"/>"
    "<text name=\"right\" text=\"e\" alignment=\"r\" font_id=\"1\" local=\"1 0 0 0 1 0 0 0 1 -700 300 0\"/>"
    "<text name=\"centre\" font_id=\"1\" alignment=\"cb\" text=\"B\" local=\"1 0 0 0 1 0 0 0 1 -300 500 0\"/>"
    "<text name=\"short\" font_id=\"1\" short_text=\"true\" text=\"a&#xA;b\" local=\"1 0 0 0 1 0 0 0 1 100 600 0\"/>"
    "</scene>";

struct sPoint {
  int x, y;  // screen, y up
  std::array<int, 3> rgb;
};

// left: a [100,108), H [109,117); right: e [316,324); centre: B [208,216);
// short: a [100,108), dots at 109, 112 and 115, two wide; rows 10 high.
const sPoint kExpected[] = {
    {104, 105, kRed},     {113, 105, kCyan},    {120, 105, kBlack},   {104, 95, kBlack},
    {320, 305, kBlue},    {300, 305, kBlack},   {212, 505, kYellow},  {230, 505, kBlack},
    {104, 605, kRed},     {110, 605, kMagenta}, {113, 605, kMagenta}, {116, 605, kMagenta},
    {119, 605, kBlack},   {104, 595, kBlack},
};

class cGameTextRenderTest : public fonttest::FontRenderTest {
 protected:
  void SetUp() override {
    SetUpRender("text-object-home", "textobject");
    manager = GetSceneManager();
    manager->GetRenderer().SetDevice(&m_device);
  }
  void TearDown() override {
    delete scene;
    scene = nullptr;
    cCameraView::ForgetCurrent();
    FontRenderTest::TearDown();
  }

  void Load() {
    delete scene;
    m_resource = scenetest::CompileText(kTextRenderScene);
    scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
  }

  // One frame of the scene under a 2D view of the screen; pixels read before
  // the frame ends.
  std::vector<std::array<int, 3>> Frame() {
    manager->Update(0.0f);
    graphics->BeginFrame();
    ApplyScreenView();
    manager->Render();
    std::vector<std::array<int, 3>> out;
    for (const sPoint& p : kExpected) {
      std::vector<uint8_t> px;
      EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, uint32_t(p.x), uint32_t(767 - p.y), 1, 1, px));
      out.push_back(px.size() >= 3 ? std::array<int, 3>{px[2], px[1], px[0]} : kBlack);
    }
    graphics->EndFrame();
    cCameraView::ForgetCurrent();
    return out;
  }

  static void ExpectGlyphs(const std::vector<std::array<int, 3>>& pixels, const char* when) {
    for (size_t i = 0; i < pixels.size(); ++i)
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixels[i][c], kExpected[i].rgb[c], 8) << when << " at " << kExpected[i].x << "," << kExpected[i].y;
  }

  // The registered texture, without taking a reference.
  static cResource* Texture(const char* name) {
    auto it = GetTextureRegistry().find(name);
    return it == GetTextureRegistry().end() ? nullptr : it->second;
  }

  objtest::CameraApplyingDevice m_device;
  cSceneManager* manager = nullptr;
  std::unique_ptr<cSceneResource> m_resource;
  cGameObject* scene = nullptr;
};

TEST_F(cGameTextRenderTest, AlignedAndShortTextsShowTheirGlyphColours) {
  ASSERT_TRUE(ready);
  Load();
  auto* left = dynamic_cast<cGameText*>(scene->FindChild("left"));
  ASSERT_NE(left, nullptr);
  const cBox3& area = left->GetTextComponent().GetBox();
  ASSERT_EQ(area.max.x - area.min.x, 1024.0f);
  ExpectGlyphs(Frame(), "first load");
}

TEST_F(cGameTextRenderTest, FontTexturesFollowTheTextsThatUseTheFont) {
  ASSERT_TRUE(ready);
  cResource* atlas = Texture("fontbox_1");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->GetRefCount(), 0);
  Load();
  ExpectGlyphs(Frame(), "loaded");
  // The font holds each atlas once; the atlas has its device texture.
  EXPECT_EQ(atlas->GetRefCount(), 1);
  auto* image = dynamic_cast<cResourceITexture*>(atlas);
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->GetTexture(), nullptr);
  EXPECT_TRUE(image->GetTexture()->HasDeviceTexture());

  // The last text goes: the font unloads and gives its atlases back.
  delete scene;
  scene = nullptr;
  EXPECT_EQ(atlas->GetRefCount(), 0);
  EXPECT_EQ(image->GetTexture(), nullptr);

  // A new first reference finds the atlases again and draws the same.
  Load();
  ExpectGlyphs(Frame(), "reloaded");
  EXPECT_EQ(atlas->GetRefCount(), 1);
}

}  // namespace
