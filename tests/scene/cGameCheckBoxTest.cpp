// Checkbox and radio of a scene file: the look table read back from the
// model's materials, clicks driven frame by frame, and the radio group under
// one parent.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ControlTestSupport.h"
#include "scene/cGameCheckBox.h"

namespace {

using Offset = std::pair<float, float>;
using ctltest::Point;

// Each look is one cell of a texture with 4 columns and 2 rows, so u moves in steps of 0.25 and v
// in steps of 0.5. Counted row by row, checked and over at (0, 0.5) is cell 4. Disabled wins over
// pressed, and pressed wins over the mouse being over.
TEST(CheckLook, TheEightOffsets) {
  const struct {
    bool checked, disabled, pressed, over;
    Offset uv;
  } looks[] = {
      {false, false, false, false, {0.0f, 0.0f}},  {false, false, false, true, {0.25f, 0.0f}},
      {false, false, true, true, {0.5f, 0.0f}},    {false, true, true, true, {0.5f, 0.5f}},
      {true, false, false, false, {0.75f, 0.0f}},  {true, false, false, true, {0.0f, 0.5f}},
      {true, false, true, false, {0.25f, 0.5f}},   {true, true, false, false, {0.75f, 0.5f}},
  };
  for (const auto& l : looks) {
    Offset uv;
    cGameCheckControl::LookOffset(l.checked, l.disabled, l.pressed, l.over, uv.first, uv.second);
    // Exact comparison of floats works because quarters and halves have exact binary values.
    EXPECT_EQ(uv, l.uv) << l.checked << l.disabled << l.pressed << l.over;
  }
}

// "box" at (0, 100), radios "a" at (0, 0) and "b" at (60, 0) under "group",
// each a 50 x 50 quad over the 4 x 2 atlas.
class CheckTest : public ctltest::ControlSceneTest {
 protected:
  void SetUp() override {
    ControlSceneTest::SetUp();
    Load("checks.xml");
    box = Find<cGameCheckbox>("box");
    a = Find<cGameRadio>("group/a");
    b = Find<cGameRadio>("group/b");
    ASSERT_TRUE(box && a && b);
    // One handler logs the names of all three controls into a single list, so the tests see the
    // order of clicks as well as their number. The casts give the list one element type.
    for (cGameObject* control : {static_cast<cGameObject*>(box), static_cast<cGameObject*>(a),
                                 static_cast<cGameObject*>(b)})
      control->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                               [this](cGameObject* o) { clicks.push_back(o->GetName()); })));
  }

  cGameCheckbox* box = nullptr;
  cGameRadio* a = nullptr;
  cGameRadio* b = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(CheckTest, CheckboxTogglesOnReleaseOverIt) {
  // The rows are consecutive frames and the pressed state carries over from one to the next, so
  // they can't be reordered. A toggle needs a press and a release over the box with no leaving in
  // between.
  const struct {
    Point frame;
    Offset uv;
    bool checked;
  } frames[] = {
      {{10, 110, false}, {0.25f, 0}, false},  // over
      {{10, 110, true}, {0.5f, 0}, false},    // pressed
      {{10, 110, false}, {0, 0.5f}, true},    // toggled, still over
      {{10, 110, true}, {0.25f, 0.5f}, true},
      {{200, 110, true}, {0.75f, 0}, true},  // leaving clears pressed
      {{200, 110, false}, {0.75f, 0}, true},
      {{10, 180, true}, {0.75f, 0}, true},  // below it
      {{10, 110, false}, {0, 0.5f}, true},  // a release without a press
  };
  for (const auto& f : frames) {
    Frame(f.frame.x, f.frame.y, f.frame.down);
    EXPECT_EQ(ctltest::AtlasOffset(box), f.uv) << f.frame.x << "," << f.frame.y << " " << f.frame.down;
    EXPECT_EQ(box->IsChecked(), f.checked);
  }
  // Of all eight frames only the third one fires the handler.
  EXPECT_EQ(clicks, std::vector<std::string>{"box"});

  box->SetEnabled(false);
  // The look follows SetEnabled at once, with no frame run in between.
  EXPECT_EQ(ctltest::AtlasOffset(box), (Offset{0.75f, 0.5f}));
  box->SetEnabled(true);
  ASSERT_TRUE(box->SetProperty("checked", "false"));
  EXPECT_FALSE(box->IsChecked());
  // A change made through the property fires the handler too, which brings the count from 1 to 2.
  EXPECT_EQ(clicks.size(), 2u);
  box->SetProperty("checked", "0");
  EXPECT_EQ(clicks.size(), 2u) << "unchanged";
}

TEST_F(CheckTest, RadiosOfOneParentExcludeEachOther) {
  cGameObject* label = scene->FindChildByPath("group/label");
  a->SetChecked(true);
  EXPECT_EQ(GetStringProperty(label, "radio"), "false");
  // Drops whatever checking a by code has logged, so the list holds only the effects of the clicks
  // below.
  clicks.clear();

  Click(10, 10);  // a is checked: nothing happens
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(a->IsChecked());
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(ctltest::AtlasOffset(a), (Offset{0, 0.5f})) << "checked and over, never pressed";

  // The point lies inside b, which covers x from 60 to 110.
  Click(70, 10);
  EXPECT_TRUE(b->IsChecked());
  EXPECT_FALSE(a->IsChecked());
  // The order is part of the check: a is unchecked and reports before b does.
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"})) << "the unchecked radio fires too";
  EXPECT_EQ(ctltest::AtlasOffset(a), (Offset{0, 0}));
  EXPECT_EQ(ctltest::AtlasOffset(b), (Offset{0, 0.5f}));
  std::string value;
  // The state can be read under either property name, so each radio is asked by a different one.
  a->GetProperty("radio", value);
  EXPECT_EQ(value, "false");
  b->GetProperty("checked", value);
  EXPECT_EQ(value, "true");
}

}  // namespace
