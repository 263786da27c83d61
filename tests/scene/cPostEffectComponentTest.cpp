// The post-effect component: the effect list from the "effect" property and
// the capture, chain and blend on the recording back end.

#include <gtest/gtest.h>

#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cPostEffectBlur.h"
#include "scene/cGameObject.h"
#include "scene/cPostEffectComponent.h"

using gfxtest::Recorder;

namespace {

// Owns one component attached to a parentless object on the recording back end. SetOwner has to
// come before the tests, since they set "effect" on the object and read the result from the
// component.
class cPostEffectComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    object = std::make_unique<cGameObject>("pe", nullptr);
    component = std::make_unique<cPostEffectComponent>();
    component->SetOwner(object.get());
  }
  // The component goes before its owner, and both go before the singletons are destroyed. Clearing
  // the two static hooks keeps this test's factory and display source from reaching the next one.
  void TearDown() override {
    component.reset();
    object.reset();
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  cDirectXGraphics* graphics = nullptr;
  std::unique_ptr<cGameObject> object;
  std::unique_ptr<cPostEffectComponent> component;
};

TEST_F(cPostEffectComponentTest, EffectListFromTheProperty) {
  struct sCase {
    // Blanks, tabs and \xa0 around a name are ignored. "pe_bloom" adds no effect, yet a name after
    // it still counts, so "pe_bloom,pe_motionblur" gives 1. An empty item between commas leaves
    // one effect of the two.
    const char* text;
    size_t effects;
  } cases[] = {{" pe_hblur , pe_vblur ", 2}, {"pe_hblur,,pe_vblur", 1}, {"pe_bloom", 0},
               {"pe_bloom,pe_motionblur", 1}, {"", 0}, {"\tpe_downfilter4\xa0", 1}};
  // One component serves all the cases, so each new value has to replace the list, not append to
  // it.
  for (const auto& c : cases) {
    EXPECT_TRUE(object->SetProperty("effect", c.text));
    EXPECT_EQ(component->GetEffectCount(), c.effects) << c.text;
  }
  object->SetProperty("effect", " pe_hblur , pe_vblur ");
  EXPECT_TRUE(static_cast<cPostEffectBlur*>(component->GetEffect(0))->IsHorizontal());
  EXPECT_FALSE(static_cast<cPostEffectBlur*>(component->GetEffect(1))->IsHorizontal());
  // Targets are a quarter of the viewport width: 1024 would give 256.
  EXPECT_EQ(component->GetTarget(0)->GetWidth(), graphics->GetGameViewport().width >> 2);
}

TEST_F(cPostEffectComponentTest, ChainRunsInOrderAndBlendsByAlpha) {
  object->SetProperty("effect", "pe_hblur,pe_vblur");
  object->GetTransform().SetColor(1, 1, 1, 0.25f);
  ASSERT_TRUE(component->BeginCapture());
  cDirectXTexture* captured = graphics->GetRenderTarget();
  ASSERT_NE(captured, nullptr);
  // Cleared after BeginCapture, so the log starts with what Draw does and the pop lands at index
  // 0.
  Recorder()->ClearCalls();
  cGraphics::ResetCounters();
  component->Draw();
  EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 3);
  // Blur into target 0, blur that into target 1, blend target 1 over the
  // capture into the target under it (the back buffer).
  std::vector<std::string> order;
  for (const auto& call : Recorder()->Calls())
    if (call.rfind("SetRenderTarget(", 0) == 0 || call.rfind("DrawIndexedPrimitive", 0) == 0 ||
        call.rfind("SetTexture(", 0) == 0)
      order.push_back(call);
  auto h = [](cDirectXTexture* t) { return std::to_string(t->Handle()); };
  // Gives the first match, or order.size() when the call was never made.
  auto at = [&](const std::string& c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
  size_t target0 = at("SetRenderTarget(" + h(component->GetTarget(0)) + ")");
  size_t target1 = at("SetRenderTarget(" + h(component->GetTarget(1)) + ")");
  EXPECT_EQ(at("SetRenderTarget(0)"), 0u);  // the pop
  // Searched from target1 onward, because the pop at index 0 is the same call and would be found
  // first.
  size_t back = size_t(std::find(order.begin() + target1, order.end(), "SetRenderTarget(0)") - order.begin());
  ASSERT_LT(target0, order.size());
  EXPECT_LT(target0, at("SetTexture(0," + h(captured) + ")"));
  EXPECT_LT(target0, target1);
  EXPECT_LT(target1, size_t(std::find(order.begin() + target1, order.end(), "SetTexture(0," + h(component->GetTarget(0)) + ")") - order.begin()));
  EXPECT_LT(target1, back);
  EXPECT_LT(back, size_t(std::find(order.begin() + back, order.end(), "SetTexture(1," + h(captured) + ")") - order.begin()));
  // Alpha weighs the processed image and the rest goes to the capture: 0.25 gives 0.25 and 0.75.
  EXPECT_FLOAT_EQ(component->GetBlend().GetFactor1(), 0.25f);
  EXPECT_FLOAT_EQ(component->GetBlend().GetFactor2(), 0.75f);

  object->GetTransform().SetColor(1, 1, 1, 1);
  component->BeginCapture();
  component->Draw();
  EXPECT_FLOAT_EQ(component->GetBlend().GetFactor1(), 1.0f);
  EXPECT_FLOAT_EQ(component->GetBlend().GetFactor2(), 0.0f);
}

TEST_F(cPostEffectComponentTest, EmptyChainDrawsNothingButClosesTheCapture) {
  // This name yields an empty chain, but the capture still starts, so Draw has to pop the target
  // even with nothing to draw.
  object->SetProperty("effect", "pe_bloom");
  ASSERT_TRUE(component->BeginCapture());
  cGraphics::ResetCounters();
  component->Draw();
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 0);
  EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);

  // A disabled component refuses the capture and pushes no target, so no Draw is needed to balance
  // it.
  component->SetEnabled(false);
  EXPECT_FALSE(component->BeginCapture());
  EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
}

}  // namespace
