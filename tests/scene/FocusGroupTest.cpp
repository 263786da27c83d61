#include "scene/cGameFocusGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cInputManager.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"

namespace {

// Records every clip the group plays; the test decides when clips end.
class RecordingFocusGroup : public cGameFocusGroup {
 public:
  using cGameFocusGroup::cGameFocusGroup;
  std::vector<std::string> plays;
  bool animating = false;

 protected:
  void PlayState(cGameObject* object, const char* name) override {
    plays.push_back(object->GetName() + ":" + name);
  }
  bool IsAnimating(cGameObject*) override { return animating; }
};

class FocusGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cInputManager* input = GetInputManager();
    for (int slot = 0; slot < cInputManager::kSlotCount; ++slot) {
      input->GetState(slot).Clear();
      input->GetAxes(slot) = cInputVector();
    }
    for (int i = 0; i < 4; ++i) children.push_back(new cGameObject("b" + std::to_string(i), group.get()));
  }
  void TearDown() override { Frame(0.0f); }

  // One frame: the control (slot * 256 + index) goes down in this frame, the
  // stick as given; then the input step and the update.
  void Frame(float dt, int control = -1, float stickX = 0.0f, float stickY = 0.0f) {
    cInputManager* input = GetInputManager();
    // A press follows a release, so two presses in a row count twice.
    for (int pass = control >= 0 ? 0 : 1; pass < 2; ++pass)
      for (int slot = 0; slot < 2; ++slot) {
        input->GetState(slot).Swap();
        std::fill_n(input->GetState(slot).Current(), cInputDeviceState::kMaxEntries, 0);
      }
    if (control >= 0) input->GetState(control / 256).Current()[control % 256] = 0x80;
    input->GetAxes(cInputManager::kFirstController).x = stickX;
    input->GetAxes(cInputManager::kFirstController).y = stickY;
    group->OnInput();
    group->Update(dt);
  }
  std::string Focused() const {
    cGameObject* focused = group->GetFocused();
    return focused ? focused->GetName() : "none";
  }
  void Place(int child, float x, float y) {
    cTransform& transform = children[child]->GetTransform();
    transform.m_local.SetTranslation(x, y, 0.0f);
    transform.m_localBounds = cBox3(cVector3(-10, -10, 0), cVector3(10, 10, 0));
    transform.m_worldDirty = true;
  }

  RecordingHooks hooks;
  std::unique_ptr<RecordingFocusGroup> group = std::make_unique<RecordingFocusGroup>("group", nullptr);
  std::vector<cGameObject*> children;
};

constexpr int kLeft = cGameFocusGroup::kKeyLeft, kRight = cGameFocusGroup::kKeyRight;
constexpr int kUp = cGameFocusGroup::kKeyUp, kDown = cGameFocusGroup::kKeyDown;
constexpr int kEnter = cGameFocusGroup::kAcceptEnter;

}  // namespace

TEST_F(FocusGroupTest, ArrowKeysStepOncePerPressAndStopAtTheEndsWithoutLoop) {
  EXPECT_STREQ(group->GetTypeName(), "focus_group");
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b0");  // nothing focused: the first child that can be
  Frame(0.1f, kRight);
  Frame(0.1f, kRight);
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b3");
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b3");
  Frame(0.1f, kLeft);
  EXPECT_EQ(Focused(), "b2");
  // A held key does not repeat: left stays down for two more frames.
  for (int frame = 0; frame < 2; ++frame) {
    GetInputManager()->GetState(0).Swap();
    group->OnInput();
    group->Update(0.5f);
  }
  EXPECT_EQ(Focused(), "b2");
}

TEST_F(FocusGroupTest, LoopWrapsToTheFirstFocusableChild) {
  group->SetProperty("loop", "true");
  children[0]->SetProperty("not_focused", "true");
  group->SetFocus(children[3]);
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b1");
  Frame(0.1f, kLeft);
  EXPECT_EQ(Focused(), "b3");  // b0 is skipped going back as well
}

TEST_F(FocusGroupTest, UnfocusableHiddenAndDisabledChildrenAreSkipped) {
  children[1]->SetProperty("not_focused", "true");
  children[2]->SetVisible(false);
  children[3]->SetEnabled(false);
  group->SetFocus(children[0]);
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b0");
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(group->SetFocus(children[i])) << i;
  EXPECT_EQ(Focused(), "b0");
  // Asked to focus the focused child once it cannot be: the focus is dropped.
  children[0]->SetEnabled(false);
  EXPECT_FALSE(group->SetFocus(children[0]));
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(group->plays.back(), "b0:normal");
}

TEST_F(FocusGroupTest, HeldStickMovesOnceEveryHalfSecond) {
  group->SetProperty("loop", "true");
  int moves = 0;
  std::string last = Focused();
  for (int frame = 0; frame < 20; ++frame) {
    Frame(0.125f, -1, 10.0f, 0.0f);
    if (Focused() != last) ++moves;
    last = Focused();
  }
  // The timer must fall below 0: a move every fifth frame of 0.125 s.
  EXPECT_EQ(moves, 4);
  // With the keys switched off only the stick stops.
  group->SetKeysEnabled(false);
  for (int frame = 0; frame < 10; ++frame) Frame(0.125f, -1, 10.0f, 0.0f);
  EXPECT_EQ(Focused(), last);
  Frame(0.125f, kRight);
  EXPECT_NE(Focused(), last);
}

TEST_F(FocusGroupTest, EnterPushesClicksOnceAndRefocusesWhenTheClipsEnd) {
  int clicks = 0;
  children[1]->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject* o) {
    EXPECT_EQ(o, children[1]);
    ++clicks;
  })));
  group->SetFocus(children[1]);
  group->plays.clear();
  group->animating = true;
  Frame(0.1f, kEnter);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(group->plays, std::vector<std::string>{"b1:pushed"});
  Frame(0.1f);
  EXPECT_EQ(group->plays.size(), 1u);  // still pushing
  group->animating = false;
  Frame(0.1f);
  Frame(0.1f);
  EXPECT_EQ(group->plays, (std::vector<std::string>{"b1:pushed", "b1:focused"}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusGroupTest, AcceptOnADisabledFocusedChildDoesNothing) {
  int clicks = 0;
  children[0]->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) { ++clicks; })));
  group->SetFocus(children[0]);
  children[0]->SetEnabled(false);
  group->plays.clear();
  Frame(0.1f, kEnter);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(group->plays.empty());
  // A click that disables its own button drops the focus.
  children[0]->SetEnabled(true);
  children[0]->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject* o) {
    ++clicks;
    o->SetEnabled(false);
  })));
  Frame(0.1f, kEnter);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Focused(), "none");
  // Accepting can be switched off through the control slot.
  group->SetFocus(children[1]);
  group->SetAcceptControl(15 * 256);
  children[1]->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) { ++clicks; })));
  Frame(0.1f, kEnter);
  EXPECT_EQ(clicks, 1);
}

TEST_F(FocusGroupTest, VerticalSwitchesToUpAndDown) {
  group->SetFocus(children[0]);
  group->SetAcceptControl(15 * 256);
  group->SetProperty("vertical", "true");
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b0");
  Frame(0.1f, kDown);
  EXPECT_EQ(Focused(), "b1");
  Frame(0.1f, kUp);
  EXPECT_EQ(Focused(), "b0");
  Frame(0.5f);                   // the repeat timer runs out
  Frame(0.1f, -1, 0.0f, 10.0f);  // stick down
  EXPECT_EQ(Focused(), "b1");
  group->SetProperty("vertical", "false");
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b2");
}

TEST_F(FocusGroupTest, FocusPropertyAndOnSetFocus) {
  std::vector<cGameObject*> focused;
  group->SetEventHandler("on_set_focus", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject* o) {
    focused.push_back(o);
  })));
  group->SetProperty("focus", "b2");
  EXPECT_EQ(Focused(), "b2");
  EXPECT_EQ(focused, std::vector<cGameObject*>{children[2]});
  EXPECT_EQ(group->plays.back(), "b2:focused");
  group->SetProperty("focus", "b1");
  EXPECT_EQ((std::vector<std::string>(group->plays.end() - 2, group->plays.end())),
            (std::vector<std::string>{"b2:normal", "b1:focused"}));
  group->SetProperty("focus", "missing");
  EXPECT_EQ(Focused(), "none");
  EXPECT_EQ(focused.size(), 2u);
  // OnLoaded plays "normal" on the group and focuses the named child.
  group->SetProperty("focus", "b3");
  group->plays.clear();
  group->OnLoaded();
  EXPECT_EQ(group->plays.front(), "group:normal");
  EXPECT_EQ(Focused(), "b3");
}

TEST_F(FocusGroupTest, RemovingTheFocusedChildMovesTheFocusOn) {
  group->SetFocus(children[1]);
  delete children[1];
  Frame(0.1f);
  EXPECT_EQ(Focused(), "b2");
  children[3]->DeleteLater();
  group->SetFocus(children[3]);
  Frame(0.1f);  // the parent's update deletes it
  Frame(0.1f);
  EXPECT_EQ(Focused(), "none");  // no later child and no loop
  group->SetProperty("loop", "true");
  group->SetFocus(children[2]);
  delete children[2];
  Frame(0.1f);
  EXPECT_EQ(Focused(), "b0");
}

TEST_F(FocusGroupTest, FreeModePicksTheNearestChildInTheDirectionWithinMaxDist) {
  group->SetProperty("free_control", "true");
  group->SetProperty("max_dist", "100");
  // b0 b1 in the top row, b2 b3 below (y grows upwards).
  Place(0, 0, 0);
  Place(1, 50, 0);
  Place(2, 0, -50);
  Place(3, 50, -50);
  group->UpdateInheritedFlags(true, true);
  group->SetFocus(children[0]);
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b1");
  Frame(0.1f, kDown);
  EXPECT_EQ(Focused(), "b3");
  Frame(0.1f, kLeft);
  EXPECT_EQ(Focused(), "b2");
  Frame(0.1f, kUp);
  EXPECT_EQ(Focused(), "b0");
  // Up from the top row finds nothing and falls back to the left: nothing.
  EXPECT_FALSE(group->FocusDirection(cGameFocusGroup::fdUp));
  Frame(0.1f, kUp);
  EXPECT_EQ(Focused(), "b0");

  // The off-axis offset counts double: (60, 0) beats (50, 20).
  Place(1, 50, 20);
  Place(3, 60, 0);
  group->UpdateInheritedFlags(true, true);
  Frame(0.1f, kRight);
  EXPECT_EQ(Focused(), "b3");

  // Nothing beyond max_dist.
  group->SetFocus(children[2]);
  group->SetProperty("max_dist", "40");
  Frame(0.1f, kUp);
  EXPECT_EQ(Focused(), "b2");
}

TEST_F(FocusGroupTest, DisablingTheGroupShowsTheFocusedChildAsNormal) {
  group->SetFocus(children[1]);
  group->plays.clear();
  group->SetEnabled(false);
  group->SetEnabled(false);
  group->SetEnabled(true);
  EXPECT_EQ(group->plays, (std::vector<std::string>{"b1:normal", "b1:focused"}));
  // A focus taken while disabled plays no "focused".
  group->SetEnabled(false);
  group->plays.clear();
  group->SetFocus(children[2]);
  EXPECT_EQ(group->plays, std::vector<std::string>{"b1:normal"});
}

// Loaded from a scene file through the type factory: the properties arrive
// through the bindings and OnLoaded focuses the named child.
class FocusGroupSceneTest : public scenetest::SceneFolderTest {};

TEST_F(FocusGroupSceneTest, GroupsFromASceneFile) {
  cSceneManager* manager = GetSceneManager();
  manager->GetFactory().RegisterType("focus_group", +[](const std::string& name, cGameObject* parent) -> cGameObject* {
    return new cGameFocusGroup(name, parent);
  });
  cSceneResource scene("focus", cResourceSource(std::string(MV_FIXTURES_DIR) + "/focus/focus_group.rscene", false));
  ASSERT_TRUE(scene.Load());
  cGameObject* top = manager->CreateObject(scene.GetRootNode(), manager->GetRoot());
  ASSERT_NE(top, nullptr);
  auto* row = dynamic_cast<cGameFocusGroup*>(top->FindChild("row"));
  auto* grid = dynamic_cast<cGameFocusGroup*>(top->FindChild("grid"));
  ASSERT_TRUE(row && grid);
  EXPECT_EQ(scenetest::LogCapture::Errors(), 0);

  // Only "play" can take the focus in the row.
  ASSERT_NE(row->GetFocused(), nullptr);
  EXPECT_EQ(row->GetFocused()->GetName(), "play");
  row->FocusNext();
  row->FocusPrevious();
  EXPECT_EQ(row->GetFocused()->GetName(), "play");
  for (const char* name : {"skip", "hidden", "off"})
    EXPECT_FALSE(row->SetFocus(row->FindChild(name))) << name;

  // The grid walks by direction; children without a model use their place.
  grid->UpdateInheritedFlags(true, true);
  ASSERT_NE(grid->GetFocused(), nullptr);
  EXPECT_EQ(grid->GetFocused()->GetName(), "a");
  const std::pair<int, const char*> walk[] = {{cGameFocusGroup::fdRight, "b"},
                                              {cGameFocusGroup::fdDown, "d"},
                                              {cGameFocusGroup::fdLeft, "c"},
                                              {cGameFocusGroup::fdUp, "a"}};
  for (const auto& [direction, expected] : walk) {
    EXPECT_TRUE(grid->FocusDirection(direction));
    EXPECT_EQ(grid->GetFocused()->GetName(), expected);
  }
  EXPECT_FALSE(grid->FocusDirection(cGameFocusGroup::fdLeft));
}
