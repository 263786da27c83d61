// The full-screen quad against the recording device, and the depth clear.

#include <gtest/gtest.h>

#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cFullScreenQuad.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

class cFullScreenQuadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfxtest::Screen() = sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
  }
  void TearDown() override {
    // The quad lives among the singletons. Its vertex buffer may still be noted as the current
    // one, so that note is cleared after the buffers are gone.
    SingletoneBase::DestroyAll();
    cDirectXVertexBuffer::ForgetCurrent();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  cDirectXGraphics* graphics = nullptr;
};

TEST_F(cFullScreenQuadTest, DrawKeepsTheDepthTestAndCountsOneCall) {
  graphics->SetZEnable(true);
  cGraphics::ResetCounters();
  Recorder()->ClearCalls();
  GetFullScreenQuad()->Draw(true);
  EXPECT_TRUE(graphics->GetZEnable());
  // Two triangles make up the quad, sent in one indexed call.
  EXPECT_EQ(cGraphics::GetPrimitiveCount(), 2);
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 1);
  const auto& calls = Recorder()->Calls();
  // Gives the position of the first matching call, or the length of the list if there is none.
  auto at = [&](const std::string& c) { return std::find(calls.begin(), calls.end(), c) - calls.begin(); };
  // Render state 7 is the depth test. It goes off before the draw and comes back on after it.
  EXPECT_LT(at("SetRenderState(7,0)"), at("DrawIndexedPrimitive(4,0,0,4,0,2)"));
  EXPECT_LT(at("DrawIndexedPrimitive(4,0,0,4,0,2)"), at("SetRenderState(7,1)"));
  EXPECT_TRUE(Recorder()->Has("SetIndices(" + std::to_string(graphics->GetQuadIndexBuffer()) + ")"));
  EXPECT_TRUE(Recorder()->Has("SetFVF(102)"));
  EXPECT_TRUE(Recorder()->Has("CreateVertexBuffer(120,0)"));  // 6 x 20 bytes

  // With the test already off, drawing must not switch it on. The counter runs on from the first
  // draw, hence 2.
  graphics->SetZEnable(false);
  GetFullScreenQuad()->Draw(false);
  EXPECT_FALSE(graphics->GetZEnable());
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 2);
}

TEST_F(cFullScreenQuadTest, ClearDepthBufferLeavesTheColour) {
  Recorder()->ClearCalls();
  ClearDepthBuffer();
  // Flags 6 are depth (2) and stencil (4). The colour flag, 1, is absent, so the picture stays.
  EXPECT_TRUE(Recorder()->Has("Clear(6,00000000,1,0)"));
}

}  // namespace
