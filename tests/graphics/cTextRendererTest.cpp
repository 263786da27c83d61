// Text drawn on the OpenGL device through the offscreen driver: the box
// fonts' glyph colours and the dots of a short text appear where the layout
// put them.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <memory>

#include "FontRenderTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextRenderer.h"

namespace {

class cTextRendererTest : public fonttest::FontRenderTest {
 protected:
  void SetUp() override { SetUpRender("text-render-home", "textrender"); }

  // Lays the text out in a box 200 wide and draws it with its lower left
  // corner at (x, y) of the screen (y up).
  void DrawAt(cTextVertexBuffer& geometry, const char16_t* text, int flags, int drawFlags, float x, float y) {
    geometry.SetFont(GetTextRenderer()->GetFont(1));
    geometry.SetFlags(flags);
    GetTextRenderer()->DrawText(sTextRect{0, 0, 200, 50}, geometry, text, drawFlags);
    GetTextRenderer()->SetLayoutRect(sTextRect{0, 0, 200, 50});
    cMatrix4 world;
    world.SetTranslation(x, y, 0);
    GetGraphicsTransforms()->SetWorldMatrix(world);
    const float white[4] = {1, 1, 1, 1};
    GetTextRenderer()->Draw(geometry, white);
  }

  // r, g, b at (x, y) of the screen, y up.
  std::array<int, 3> Pixel(int x, int y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, uint32_t(x), uint32_t(767 - y), 1, 1, px));
    return {px[2], px[1], px[0]};
  }

};

TEST_F(cTextRendererTest, AlignedTextsShowTheirGlyphColours) {
  ASSERT_TRUE(ready);
  graphics->BeginFrame();
  ASSERT_TRUE(graphics->CheckDevice());
  ApplyScreenView();

  cTextVertexBuffer left, right, centre, shortText;
  DrawAt(left, u"aH", 0, 0, 100, 100);          // a [100,108), H [109,117)
  DrawAt(right, u"e", 1, 0, 100, 300);          // e [292,300)
  DrawAt(centre, u"B", 2, 0, 100, 500);         // B [196,204)
  DrawAt(shortText, u"a\nb", 0, 0x10, 100, 600);  // a, then dots at 109, 112, 115

  const struct {
    int x, y, r, g, b;
  } points[] = {
      {104, 105, 255, 0, 0},   {113, 105, 0, 255, 255}, {120, 105, 0, 0, 0},   // left
      {296, 305, 0, 0, 255},   {104, 305, 0, 0, 0},                           // right
      {200, 505, 255, 255, 0}, {104, 505, 0, 0, 0},                           // centre
      {104, 605, 255, 0, 0},   {110, 605, 255, 0, 255}, {113, 605, 255, 0, 255},
      {116, 605, 255, 0, 255}, {118, 605, 0, 0, 0},    {104, 595, 0, 0, 0},   // short text
  };
  for (const auto& p : points) {
    const auto c = Pixel(p.x, p.y);
    EXPECT_NEAR(c[0], p.r, 8) << p.x << "," << p.y;
    EXPECT_NEAR(c[1], p.g, 8) << p.x << "," << p.y;
    EXPECT_NEAR(c[2], p.b, 8) << p.x << "," << p.y;
  }
  graphics->EndFrame();
}

}  // namespace
