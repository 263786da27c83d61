// The hover label on the recording device: one layout per text, the
// placement that keeps it on the screen, the depth test around its drawing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "gamepanel/cTooltipLabel.h"
#include "graphics/FontTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cTextRenderer.h"
#include "scene/cGameObject.h"

namespace {

// Draws the label through a graphics device that records its calls, then checks those calls and
// the world matrix the drawing leaves behind. SetUp needs its order: the font folder, the
// graphics, the mount and the font under the label's own id, and only then the label. DrawAt
// clears the record first, so the counts from Draws and Uploads cover what was drawn since that
// point. TearDown drops the label before the base fixture goes, and resets the device factory and
// display source, which are static and would otherwise carry over into later tests.
class TooltipLabelTest : public fonttest::FontFolderTest {
 protected:
  void SetUp() override {
    FontFolderTest::SetUp();
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    Mount();
    ASSERT_EQ(GetTextRenderer()->RegisterFont(cTooltipLabel::kFontId, "fontbox"), cTooltipLabel::kFontId);
    label = std::make_unique<cTooltipLabel>();
  }
  void TearDown() override {
    label.reset();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    FontFolderTest::TearDown();
  }

  // The calls of one drawing at the point.
  std::vector<std::string> DrawAt(float x, float y) {
    gfxtest::Recorder()->ClearCalls();
    label->Draw(cVector3(x, y, 0));
    return gfxtest::Recorder()->Calls();
  }
  int Draws() const { return gfxtest::Recorder()->Count("DrawIndexedPrimitive"); }
  // A new layout reaches the device as a buffer upload when next drawn.
  int Uploads() const {
    // Both calls are counted because a layout may fill an existing buffer or need a new one.
    return gfxtest::Recorder()->Count("UpdateVertexBuffer") + gfxtest::Recorder()->Count("CreateVertexBuffer");
  }
  // Valid only after a drawing, since it reads the matrix that drawing set.
  cVector3 Placed() const { return graphics->GetWorldMatrix().GetTranslation(); }
  float Width() const {
    const cBox3& box = label->GetGeometry().GetBounds();
    return box.max.x - box.min.x;
  }

  cDirectXGraphics* graphics = nullptr;
  std::unique_ptr<cTooltipLabel> label;
};

TEST_F(TooltipLabelTest, TheSameTextIsLaidOutOnceWhileTheAnchorChangesEachTime) {
  cGameObject first("first", nullptr), second("second", nullptr);
  label->SetText(u"Key", &first);
  DrawAt(0, 0);
  EXPECT_GT(Draws(), 0);

  label->SetText(u"Key", &second);
  EXPECT_EQ(label->GetAnchor(), &second);
  DrawAt(0, 0);
  // The anchor changed but the text did not, so the label draws again from the buffer it has.
  EXPECT_EQ(Uploads(), 0) << "no new layout";
  EXPECT_GT(Draws(), 0);

  label->SetText(u"Brass coin", nullptr);
  EXPECT_EQ(label->GetAnchor(), nullptr);
  DrawAt(0, 0);
  EXPECT_GT(Uploads(), 0);
}

// Points in centred units: above y 346 the label goes 40 right and 50 down,
// elsewhere 4 up; its right edge never passes 488.
TEST_F(TooltipLabelTest, PlacementKeepsTheLabelOnTheScreen) {
  label->SetText(u"Key", nullptr);
  const struct {
    // 347 is past the limit: 0 + 40 and 347 - 50 = 297. 346 itself is not: 346 + 4 = 350. At the
    // bottom left corner nothing is pushed back: x stays -512 and y becomes -384 + 4 = -380.
    float x, y, placedX, placedY;
  } cases[] = {{0, 347, 40, 297}, {0, 346, 0, 350}, {-512, -384, -512, -380}};
  for (const auto& c : cases) {
    DrawAt(c.x, c.y);
    EXPECT_EQ(Placed(), cVector3(c.placedX, c.placedY, 0)) << c.x << "," << c.y;
  }
  const float* colour = graphics->GetCurrentColor();
  EXPECT_TRUE(colour[0] == 1 && colour[1] == 1 && colour[2] == 1 && colour[3] == 1);

  label->SetText(u"A rather long name of an item", nullptr);
  // From x 480 only 8 units remain before 488, so a label wider than 40 is sure to be pushed left.
  ASSERT_GT(Width(), 40.0f);
  DrawAt(480, 0);
  EXPECT_FLOAT_EQ(Placed().x + Width(), 488.0f);
  EXPECT_FLOAT_EQ(Placed().y, 4.0f);
  // Near the top right both rules apply.
  DrawAt(480, 380);
  EXPECT_FLOAT_EQ(Placed().x + Width(), 488.0f);
  // 380 - 50 = 330, while x would be 480 + 40 = 520 and is pulled back until the right edge meets
  // 488.
  EXPECT_FLOAT_EQ(Placed().y, 330.0f);
}

TEST_F(TooltipLabelTest, TheDepthTestIsOffWhileDrawingAndRestoredAfter) {
  // Set before DrawAt, which clears the record, so the switch-on found below can only come from
  // the label restoring the state.
  graphics->SetZEnable(true);
  label->SetText(u"Key", nullptr);
  const std::vector<std::string> calls = DrawAt(0, 0);
  const auto at = [&calls](const std::string& call) { return std::find(calls.begin(), calls.end(), call); };
  const auto off = at("SetRenderState(7,0)"), on = at("SetRenderState(7,1)");
  const auto draw = std::find_if(calls.begin(), calls.end(),
                                 [](const std::string& c) { return c.rfind("DrawIndexedPrimitive", 0) == 0; });
  // The end checks must come first: a call that was not found gives the end iterator, and draw <
  // on would then pass by mistake.
  ASSERT_NE(off, calls.end());
  ASSERT_NE(on, calls.end());
  ASSERT_NE(draw, calls.end());
  EXPECT_LT(off, draw);
  EXPECT_LT(draw, on);
  EXPECT_TRUE(graphics->GetZEnable());
}

TEST_F(TooltipLabelTest, AboveTheAnchorCentredByHalfTheBoxAndNothingWithoutAnchorOrText) {
  cGameObject anchor("anchor", nullptr);
  // The world matrix is set directly, as no scene runs here to work it out from the local one.
  anchor.GetTransform().m_world.SetTranslation(100, -200, 0);
  label->SetText(u"Key", &anchor);
  gfxtest::Recorder()->ClearCalls();
  label->PlaceAboveAnchor();
  EXPECT_GT(Draws(), 0);
  // Half of the right edge, not half of the width; the two differ when the box does not start at
  // 0.
  const float halfRight = label->GetGeometry().GetBounds().max.x * 0.5f;
  EXPECT_FLOAT_EQ(Placed().x, 100 - halfRight);
  // 45 above the anchor, then the usual 4 of Draw: -200 + 45 + 4 = -151.
  EXPECT_FLOAT_EQ(Placed().y, -200 + 45 + 4);

  label->SetText(u"Key", nullptr);
  gfxtest::Recorder()->ClearCalls();
  label->PlaceAboveAnchor();
  EXPECT_EQ(Draws(), 0) << "no anchor";

  // The cast gives both list elements the same type, without which the loop's list could not be
  // deduced.
  for (cGameObject* with : {&anchor, static_cast<cGameObject*>(nullptr)}) {
    label->SetText(u"", with);
    EXPECT_TRUE(label->IsEmpty());
    DrawAt(0, 0);
    label->PlaceAboveAnchor();
    EXPECT_EQ(Draws(), 0) << "empty text, anchor " << with;
  }
}

}  // namespace
