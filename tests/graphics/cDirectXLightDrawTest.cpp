// Device lights drawn through the OpenGL device on the offscreen driver.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "support/GraphicsTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXLight.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGraphicsTransforms.h"

using namespace platform;

namespace {

// Draws two equal quads with opposite normals under one directional light and compares how bright
// they come out. SetUp makes the device, begins a frame and applies the screen view, so quads are
// placed in world units of one pixel with y going up. DrawQuad gives each quad its own buffer, and
// Brightness reads the back buffer, where y goes down.
struct sLitVertex {
  float x, y, z, nx, ny, nz;
};

class cDirectXLightDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateOffscreenGraphics();
    ASSERT_NE(graphics, nullptr) << "no OpenGL 3.3 device";
    graphics->BeginFrame();
    gfxtest::ApplyScreenView(camera);
  }
  void TearDown() override {
    // The buffers are released while the device still exists, and the one remembered as current is
    // forgotten with them.
    quads.clear();
    cDirectXVertexBuffer::ForgetCurrent();
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  void DrawQuad(float x, float y, float nz) {
    const sLitVertex v[4] = {{x, y, 0, 0, 0, nz}, {x, y + 20, 0, 0, 0, nz}, {x + 20, y + 20, 0, 0, 0, nz},
                             {x + 20, y, 0, 0, 0, nz}};
    auto vb = std::make_unique<cDirectXVertexBuffer>();
    vb->Init(fvfXYZ | fvfNormal);
    vb->Assign(v, 4);
    vb->Bind();
    graphics->GetDevice()->SetIndices(graphics->GetQuadIndexBuffer());
    // With the depth test off, the quads are drawn whatever the depth buffer holds.
    graphics->SetZEnable(false);
    graphics->DrawIndexed(0, 4, 0, 2);
    // Keeps the buffer alive until TearDown, since it is still the bound one when this method
    // returns.
    quads.push_back(std::move(vb));
  }

  // The sum of three channels, from 0 for black to 765 for white.
  int Brightness(uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(graphics->GetDevice()->ReadPixels(0, x, y, 1, 1, px));
    return px[0] + px[1] + px[2];
  }

  cGraphicsTransforms transforms;
  cDirectXGraphics* graphics = nullptr;
  cCameraView camera;
  std::vector<std::unique_ptr<cDirectXVertexBuffer>> quads;
};

TEST_F(cDirectXLightDrawTest, AQuadFacingTheLightIsBrighter) {
  cDirectXLight light;
  light.SetType(2);  // directional
  // With this and the scene ambient at 0, a surface turned away from the light gets nothing and
  // stays black.
  light.SetAmbient(0, 0, 0, 0);
  cMatrix4 m;  // z axis (0, 0, 1): the light shines into the screen
  light.SetFromMatrix(m);
  light.Enable();
  graphics->SetLighting(true);
  graphics->SetAmbientColor(0, 0, 0, 1);
  graphics->SetCurrentColor(1, 1, 1, 1);
  cTextureStageState stage;
  stage.colorOp = stage.alphaOp = cTextureStageState::kModulate;
  stage.colorArg1 = stage.alphaArg1 = cTextureStageState::kTexture;
  stage.colorArg2 = stage.alphaArg2 = cTextureStageState::kTFactor;
  graphics->SetTextureStageState(0, stage);
  DrawQuad(10, 10, -1);  // faces the viewer and the light
  DrawQuad(50, 10, 1);   // faces away
  // Both points are quad centres: x is 10 + 10 or 50 + 10, and world y = 20 lies in row 768 - 20 =
  // 748.
  int facing = Brightness(20, 748), away = Brightness(60, 748);
  EXPECT_GT(facing, 600);
  EXPECT_LT(away, 30);
  light.Disable();
}

}  // namespace
