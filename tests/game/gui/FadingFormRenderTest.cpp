// What a fading form draws mid-fade in a started game: the colour fade lets
// the lower quad show through the upper one, the layered fade does not, and
// the layered path leaves the device as it found it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FormTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cGraphics.h"
#include "gui/cFadingForm.h"
#include "scene/cSceneManager.h"

namespace {

using testsupport::cGameBench;
using testsupport::sRgb;

// Pixels of the fixture "fade_pair": red alone, the overlap, green alone.
constexpr int kFadeRedX = 412, kFadeOverlapX = 512, kFadeGreenX = 612, kFadeRowY = 384;

bool NearRgb(const sRgb& p, float r, float g, float b) {
  auto close = [](int got, float want) { return std::abs(got - int(want * 255.0f + 0.5f)) <= 8; };
  return close(p.r, r) && close(p.g, g) && close(p.b, b);
}

std::string RgbText(const sRgb& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

// A fade_pair form under the scene camera, shown and stepped to alpha 0.5.
cFadingForm* ShowHalfFaded(cGameBench& bench, bool layered) {
  auto* form = new cFadingForm("fading", bench.Scene()->GetDefaultCamera());
  EXPECT_TRUE(formtest::LoadFormScene(*form, "fade_pair"));
  form->SetLayered(layered);
  bench.MoveMouse(1000, 750);  // the cursor away from the quads
  bench.Step();
  form->Show();
  bench.Step(0.1);
  return form;
}

TEST(FadingFormRenderTest, HalfFadedPairShowsThroughOnlyWithTheColourFade) {
  struct {
    bool layered;
    float overlap[3];
  } const cases[] = {{false, {0.25f, 0.5f, 0.0f}}, {true, {0.0f, 0.5f, 0.0f}}};
  for (const auto& c : cases) {
    cGameBench bench(formtest::FormBenchOptions("", true));
    ASSERT_TRUE(bench.Start());
    cFadingForm* form = ShowHalfFaded(bench, c.layered);
    ASSERT_EQ(form->GetState(), gfsAppear);
    const sRgb overlap = bench.Pixel(kFadeOverlapX, kFadeRowY);
    EXPECT_TRUE(NearRgb(overlap, c.overlap[0], c.overlap[1], c.overlap[2])) << c.layered << ": " << RgbText(overlap);
    const sRgb red = bench.Pixel(kFadeRedX, kFadeRowY), green = bench.Pixel(kFadeGreenX, kFadeRowY);
    EXPECT_TRUE(NearRgb(red, 0.5f, 0.0f, 0.0f)) << c.layered << ": " << RgbText(red);
    EXPECT_TRUE(NearRgb(green, 0.0f, 0.5f, 0.0f)) << c.layered << ": " << RgbText(green);
  }
}

TEST(FadingFormRenderTest, LayeredFormWithoutVisibleChildrenDrawsNothing) {
  cGameBench bench(formtest::FormBenchOptions("", true));
  ASSERT_TRUE(bench.Start());
  auto* form = new cFadingForm("fading", bench.Scene()->GetDefaultCamera());
  ASSERT_TRUE(formtest::LoadFormScene(*form, "fade_pair"));
  form->FindChild("panel")->SetVisible(false);
  form->SetLayered(true);
  form->Show();
  bench.Step(0.1);
  for (int x : {kFadeRedX, kFadeOverlapX, kFadeGreenX})
    EXPECT_TRUE(NearRgb(bench.Pixel(x, kFadeRowY), 0, 0, 0)) << x << ": " << RgbText(bench.Pixel(x, kFadeRowY));
}

// Drawn after the form: what the device looks like to whatever comes next.
class cDeviceProbe : public cGameObject {
 public:
  explicit cDeviceProbe(cGameObject* parent) : cGameObject("probe", parent) {
    GetProperties().SetFlag(ofAlwaysCollect, true);
  }
  void Draw() override {
    cGraphics* graphics = cGraphics::Current();
    scissor = graphics->GetScissorTest();
    depth = graphics->GetZEnable();
    camera = cCameraView::GetCurrent();
    ++draws;
  }
  bool scissor = false, depth = false;
  cCameraView* camera = nullptr;
  int draws = 0;
};

TEST(FadingFormRenderTest, LayeredDrawLeavesScissorDepthAndCameraAsTheyWere) {
  cGameBench bench(formtest::FormBenchOptions("", true));
  ASSERT_TRUE(bench.Start());
  cFadingForm* form = ShowHalfFaded(bench, true);
  auto* probe = new cDeviceProbe(bench.Scene()->GetDefaultCamera());
  bench.Step(0.0);  // still mid-fade: through the target
  ASSERT_EQ(form->GetState(), gfsAppear);
  ASSERT_EQ(probe->draws, 1);
  const bool scissor = probe->scissor, depth = probe->depth;
  cCameraView* camera = probe->camera;
  bench.Step(0.2);  // working: drawn plainly
  ASSERT_EQ(form->GetState(), gfsWorking);
  EXPECT_EQ(probe->scissor, scissor);
  EXPECT_EQ(probe->depth, depth);
  EXPECT_EQ(probe->camera, camera);
  EXPECT_NE(camera, nullptr);
}

TEST(FadingFormRenderTest, CapturingAThousandEntriesAllocatesNoList) {
  cGameBench bench(formtest::FormBenchOptions(""));
  ASSERT_TRUE(bench.Start());
  auto* form = new cFadingForm("fading", bench.Scene()->GetDefaultCamera());
  for (int i = 0; i < 1000; ++i) {
    auto* quad = bench.Scene()->GetFactory().Create("geometry", "q" + std::to_string(i), form);
    quad->SetModel("forms.quad");
  }
  form->SetLayered(true);
  const size_t capacity = form->GetRenderList().capacity();
  const cRenderEntry* data = form->GetRenderList().data();
  form->Show();
  bench.Step(0.1);
  ASSERT_EQ(form->GetState(), gfsAppear);
  EXPECT_EQ(form->GetRenderList().size(), 1000u);
  EXPECT_EQ(form->GetRenderList().capacity(), capacity);
  EXPECT_EQ(form->GetRenderList().data(), data);
}

}  // namespace
