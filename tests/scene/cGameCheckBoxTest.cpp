// Checkbox and radio: the look table, clicks driven frame by frame, and the
// radio group under one parent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFileTestSupport.h"
#include "foundation/cInputManager.h"
#include "scene/cGameCheckBox.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"

namespace {

using Offset = std::pair<float, float>;

template <class Base>
class LookProbe : public Base {
 public:
  using Base::Base;
  std::vector<Offset> offsets;

 protected:
  void ApplyTextureOffset(float u, float v) override { offsets.emplace_back(u, v); }
};

class CheckTest : public scenetest::SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    manager = GetSceneManager();
    GetInputManager()->GetState(cInputManager::kMouse).Clear();
  }

  // 50 x 50 from (left, 0).
  template <class T>
  LookProbe<T>* Add(const std::string& name, cGameObject* parent, float left = 0) {
    auto* control = new LookProbe<T>(name, parent);
    control->GetTransform().m_localBounds = cBox3(cVector3(left, 0, -1), cVector3(left + 50, 50, 1));
    control->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                             [this](cGameObject* o) { clicks.push_back(o->GetName()); })));
    return control;
  }
  void Frame(float x, bool down) {
    cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
    mouse.Swap();
    mouse.Current()[0] = down ? 0x80 : 0;
    manager->SetPickRay(cRay{cVector3(x, 10, -10), cVector3(0, 0, 100)});
    manager->ProcessInput();
  }
  void Click(float x) {
    Frame(x, true);
    Frame(x, false);
  }

  cSceneManager* manager = nullptr;
  std::vector<std::string> clicks;
};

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
    EXPECT_EQ(uv, l.uv) << l.checked << l.disabled << l.pressed << l.over;
  }
}

TEST_F(CheckTest, CheckboxTogglesOnReleaseOverIt) {
  auto* box = Add<cGameCheckbox>("box", manager->GetRoot());
  Frame(10, false);
  Frame(10, true);
  EXPECT_TRUE(box->IsPressed());
  EXPECT_FALSE(box->IsChecked());
  Frame(10, false);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(clicks, std::vector<std::string>{"box"});
  EXPECT_EQ(box->offsets, (std::vector<Offset>{{0.25f, 0}, {0.5f, 0}, {0, 0.5f}}));

  Frame(10, true);
  Frame(200, true);  // leaving clears pressed
  Frame(200, false);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(clicks.size(), 1u);

  box->offsets.clear();
  box->SetEnabled(false);
  EXPECT_EQ(box->offsets, (std::vector<Offset>{{0.75f, 0.5f}}));
  box->SetEnabled(true);
  ASSERT_TRUE(box->SetProperty("checked", "false"));
  EXPECT_FALSE(box->IsChecked());
  EXPECT_EQ(clicks.size(), 2u);
  box->SetProperty("checked", "0");
  EXPECT_EQ(clicks.size(), 2u) << "unchanged";
}

TEST_F(CheckTest, RadiosOfOneParentExcludeEachOther) {
  cGameObject* group = new cGameObject("group", manager->GetRoot());
  auto* a = Add<cGameRadio>("a", group);
  auto* b = Add<cGameRadio>("b", group, 60);
  cGameObject* label = new cGameObject("label", group);
  a->SetChecked(true);
  EXPECT_EQ(GetStringProperty(label, "radio"), "false");
  clicks.clear();

  Click(10);  // a is checked: nothing happens
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(a->IsChecked());
  EXPECT_FALSE(a->IsPressed());

  Click(70);
  EXPECT_TRUE(b->IsChecked());
  EXPECT_FALSE(a->IsChecked());
  EXPECT_EQ(clicks, (std::vector<std::string>{"a", "b"})) << "the unchecked radio fires too";
  std::string value;
  a->GetProperty("radio", value);
  EXPECT_EQ(value, "false");
  b->GetProperty("checked", value);
  EXPECT_EQ(value, "true");
}

}  // namespace
