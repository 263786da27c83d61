// Cheat mode on the game test bench: what each switch shows and keeps, and
// the slides the "cheat_manager" object reports while it is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/CheatMode.h"
#include "devtools/cCheatManager.h"
#include "foundation/TextEncoding.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cMessageBoxOk.h"
#include "scene/cGameCamera.h"
#include "scene/cGameText.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Drives the cheat switches and mouse slides on a running game bench, then checks what they leave
// behind: the flag, the OK window, the object under the default camera and the scene's
// input-blocked state, which stands for the outlines here. The slide fixture builds on the first
// one, turning cheat mode on and recording event names in a list. The tests step or run the bench
// between acting and checking, so the scene has handled the change by then.
constexpr int kCtrlKey = 0x1D;

// Gives "-" when the window is absent or the part is no text object, so a comparison fails with a
// readable value instead of reading through null.
std::string OkWindowText(const char* part) {
  cMessageWindow* ok = GetMessageWindows().ok;
  auto* text = ok ? dynamic_cast<cGameText*>(ok->Part(part)) : nullptr;
  return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
}

// Collects matches from the whole scene, not just the first, so that a second object made by a
// repeated switch would be counted.
std::vector<cGameObject*> CheatObjects(cGameBench& bench) {
  std::vector<cGameObject*> found;
  bench.Scene()->GetRoot()->FindAllByName(found, "cheat_manager");
  return found;
}

class CheatManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    bench.Step();
  }
  // Lets the OK window finish appearing, then closes it.
  void CloseMessage() {
    bench.Run(0.5);
    HideMessageBoxes();
    bench.Run(0.5);
  }
  cGameBench bench;
};

// Each switch as its callers use it: the flag, the message window and the
// gesture object.
TEST_F(CheatManagerTest, TheSwitchSetsTheFlagTheMessageAndTheObject) {
  struct sCase {
    bool enable, showMessage, createObject;
    bool objectBefore;
    const char* text;  // "-": the OK window stays hidden
    bool objectAfter;
  };
  // The rows with an object beforehand show that switching on without createObject removes it, and
  // that asking for it again still leaves exactly one.
  const sCase cases[] = {
      {true, true, false, true, "Cheat mode enabled.", false},
      {false, false, false, true, "-", false},
      {false, true, false, false, "Cheat mode disabled.", false},
      {true, false, true, false, "-", true},
      {true, false, true, true, "-", true},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.enable << c.showMessage << c.createObject << " object " << c.objectBefore);
    // The rows share one bench, so each starts from cheat mode off and then gets its object only
    // if the row asks for one.
    SwitchCheatMode(false, false, false);
    if (c.objectBefore) SwitchCheatMode(true, false, true);
    bench.Step();
    // Set beforehand so that both outcomes can be told apart: it must still be true after
    // switching on and false after switching off.
    bench.Scene()->SetInputBlocked(true);
    SwitchCheatMode(c.enable, c.showMessage, c.createObject);
    bench.Run(0.5);
    EXPECT_EQ(IsCheatMode(), c.enable);
    EXPECT_EQ(IsMessageBoxVisible(), std::string(c.text) != "-");
    if (IsMessageBoxVisible()) {
      EXPECT_EQ(OkWindowText("text_title"), "Cheats");
      EXPECT_EQ(OkWindowText("text_window"), c.text);
    }
    // Switching off clears the outlines; switching on leaves them.
    EXPECT_EQ(bench.Scene()->IsInputBlocked(), c.enable);
    const std::vector<cGameObject*> objects = CheatObjects(bench);
    // Must stop the test on a mismatch, since objects[0] is read below.
    ASSERT_EQ(objects.size(), c.objectAfter ? 1u : 0u);
    if (c.objectAfter) {
      EXPECT_EQ(objects[0]->GetParent(), bench.Scene()->GetDefaultCamera());
      EXPECT_EQ(GetCheatManager()->GetCheatObject(), objects[0]);
      EXPECT_STREQ(objects[0]->GetTypeName(), "object");
    } else {
      EXPECT_EQ(GetCheatManager()->GetCheatObject(), nullptr);
    }
    CloseMessage();
  }
}

TEST_F(CheatManagerTest, ABusyMessageWindowKeepsItsMessageWhileTheFlagChanges) {
  ShowMessageOk(u"Other", u"window");
  bench.Step();
  SwitchCheatMode(true, true, false);
  bench.Run(0.5);
  EXPECT_TRUE(IsCheatMode());
  EXPECT_EQ(OkWindowText("text_window"), "window");
}

// Slides in pixels of the picture (up is a smaller y); the scene's units
// are the picture's pixels through the default camera.
class CheatSlideTest : public CheatManagerTest {
 protected:
  void SetUp() override {
    CheatManagerTest::SetUp();
    SwitchCheatMode(true, false, true);
    bench.Step();
    cGameObject* object = GetCheatManager()->GetCheatObject();
    ASSERT_NE(object, nullptr);
    // The handlers outlive this loop, so each captures its own string copy of the name; the order
    // in the list is the order of firing.
    for (const char* name : {"on_multy_touch", "on_slide_left", "on_slide_right", "on_slide_up", "on_slide_down"}) {
      const std::string event = name;
      object->SetEventHandler(name, SharedPtr<cObjectHandler>(MakeObjectHandler(
                                        [this, event](cGameObject*) { fired.push_back(event); })));
    }
  }
  // Drags from (400, 400) by the given offset, so dy = -150 ends at y 250, an upward slide. Ctrl
  // goes down before the press and up after the release, covering the whole drag, and clearing the
  // list first keeps out events of earlier slides.
  void Slide(int dx, int dy, bool ctrl) {
    fired.clear();
    bench.MoveMouse(400, 400);
    bench.Step();
    if (ctrl) bench.KeyDown(kCtrlKey);
    bench.Press();
    bench.Step();
    bench.MoveMouse(400 + dx, 400 + dy);
    bench.Step();
    bench.Release();
    bench.Step();
    if (ctrl) bench.KeyUp(kCtrlKey);
    bench.Step();
  }
  std::vector<std::string> fired;
};

TEST_F(CheatSlideTest, SlidesFireTheirEventsAndACtrlSlideUpTogglesTheOutlines) {
  using Events = std::vector<std::string>;
  struct sCase {
    int dx, dy;
    bool ctrl;
    Events events;
    bool outlines;
  };
  // The order matters, because the outlines carry over from row to row: the first row turns them
  // on, the last turns them off, and the rows between must leave them alone. A slide of 100 pixels
  // is too short for a direction while 101 is enough, yet Ctrl reports the touch either way.
  const sCase cases[] = {
      {0, -150, true, {"on_multy_touch", "on_slide_up"}, true},
      {-150, 0, true, {"on_multy_touch", "on_slide_left"}, true},
      {0, -150, false, {"on_slide_up"}, true},
      {0, 150, true, {"on_multy_touch", "on_slide_down"}, true},
      {0, -100, true, {"on_multy_touch"}, true},
      {101, 0, false, {"on_slide_right"}, true},
      {120, 120, false, {"on_slide_down"}, true},  // a tie counts as vertical
      {0, -150, true, {"on_multy_touch", "on_slide_up"}, false},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " ctrl " << c.ctrl);
    Slide(c.dx, c.dy, c.ctrl);
    EXPECT_EQ(fired, c.events);
    EXPECT_EQ(bench.Scene()->IsInputBlocked(), c.outlines);
  }
}

TEST_F(CheatSlideTest, WithCheatModeOffNothingFiresAndTheObjectGoes) {
  // Clears only the flag, without the switch that would also remove the object, so the object has
  // to go by itself during the steps of the slide.
  SetCheatMode(false);
  cGameObject* camera = bench.Scene()->GetDefaultCamera();
  Slide(0, -150, true);
  EXPECT_TRUE(fired.empty());
  EXPECT_FALSE(bench.Scene()->IsInputBlocked());
  EXPECT_EQ(camera->FindChild("cheat_manager"), nullptr);
}

}  // namespace
