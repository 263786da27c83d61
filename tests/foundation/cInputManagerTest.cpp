#include "foundation/cInputManager.h"

#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "foundation/cApplicationClient.h"
#include "platform/SdlInput.h"

namespace {

using namespace apptest;

sEvent KeyRepeat(int dik) {
  sEvent e = Key(true, dik);
  e.repeat = true;
  return e;
}

constexpr int kP = 0x19, kV = 0x2F, kKeypadEnter = 0x9C, kKeypad5 = 0x4C, kLeftShift = 0x2A, kF1 = 0x3B;

class cInputManagerTest : public cAppTest {
 protected:
  void SetUp() override {
    cAppTest::SetUp();
    input = GetInputManager();
    ASSERT_TRUE(input->Init(false));
    app->BroadcastActive(true);
  }
  // One frame: the events of the frame, the loop's pump, the snapshot.
  void Frame(std::initializer_list<sEvent> events = {}) {
    Push(events);
    app->PumpEvents();
    input->Update(0.016f);
  }
  std::u16string Typed() {
    std::u16string text;
    input->GetTypedText(text);
    return text;
  }
  const cInputDeviceState& Slot(int slot) { return input->GetState(slot); }

  cInputManager* input = nullptr;
};

TEST_F(cInputManagerTest, PressAndReleaseInOneFrameShowsDownForOneFrame) {
  Frame({Button(true, 0), Button(false, 0), Key(true, kP), Key(false, kP)});
  EXPECT_TRUE(Slot(2).IsPressed(0));
  EXPECT_TRUE(Slot(2).m_changed);
  EXPECT_TRUE(Slot(0).IsPressed(kP));
  EXPECT_EQ(Slot(0).Current()[kP], 0x80);
  EXPECT_TRUE(input->AnyInput());
  Frame();
  EXPECT_FALSE(Slot(2).IsDown(0));
  EXPECT_TRUE(Slot(2).IsReleased(0));
  EXPECT_FALSE(Slot(0).IsDown(kP));
  Frame();
  EXPECT_FALSE(input->AnyInput());
}

// The game sets input up before its loop runs; the loop's start makes the
// application active without telling listeners, and the mouse must work.
TEST_F(cAppTest, AMouseSetUpBeforeTheLoopTakesClicksOnceTheLoopRuns) {
  cInputManager* input = GetInputManager();
  ASSERT_TRUE(input->Init(false));
  cSleepingClient client;
  app->Attach(&client);
  Push({Motion(20, 20), Button(true, 0)});
  app->PumpEvents();
  input->Update(0.016f);
  EXPECT_TRUE(input->GetState(cInputManager::kMouse).IsPressed(0));
  app->Detach();
}

TEST_F(cInputManagerTest, HeldButtonStaysDownAndIsPressedOnce) {
  Frame({Button(true, 1)});
  EXPECT_TRUE(Slot(2).IsPressed(1));
  Frame();
  EXPECT_TRUE(Slot(2).IsDown(1));
  EXPECT_FALSE(Slot(2).IsPressed(1));
  // A release is seen one frame late, as the latch of the buffered device gives it.
  Frame({Button(false, 1)});
  Frame();
  EXPECT_FALSE(Slot(2).IsDown(1));
  EXPECT_TRUE(Slot(2).IsReleased(1));
}

TEST_F(cInputManagerTest, HeldKeyIsPressedOnceAndTypesEveryFrame) {
  Frame({Key(true, kV), Text("v")});
  EXPECT_TRUE(Slot(0).IsPressed(kV));
  EXPECT_EQ(Typed(), u"v");
  for (int frame = 2; frame <= 3; ++frame) {
    Frame({KeyRepeat(kV), Text("v")});
    EXPECT_FALSE(Slot(0).IsPressed(kV)) << frame;
    EXPECT_TRUE(Slot(0).IsDown(kV)) << frame;
    EXPECT_EQ(Typed(), u"v") << frame;
  }
  Frame({Key(false, kV)});
  EXPECT_EQ(Typed(), u"");

  // Another shift state gives other text on the next press.
  Frame({Key(true, kLeftShift), Key(true, kV), Text("V")});
  EXPECT_EQ(Typed(), u"V");
  EXPECT_EQ(Slot(1).Current()[3], 1);
}

// Keys rolled one into the next: what was typed comes in the order pressed
// and leads the frame's text as newly typed; a key still held from an earlier
// frame follows. Text nobody read in its frame is gone.
TEST_F(cInputManagerTest, TypedTextKeepsTheOrderOfPressesAndTellsNewFromHeld) {
  constexpr int kN = 0x31, kI = 0x17;
  size_t fresh = 0;
  std::u16string text;
  Frame({Key(true, kN), Text("N"), Key(true, kI), Text("i")});
  input->GetTypedText(text, &fresh);
  EXPECT_EQ(text, u"Ni");
  EXPECT_EQ(fresh, 2u);
  Frame({Key(false, kI), Text("a")});
  input->GetTypedText(text, &fresh);
  EXPECT_EQ(text, u"aN");
  EXPECT_EQ(fresh, 1u);
  Frame({Key(false, kN), Text("b")});
  Frame();
  EXPECT_EQ(Typed(), u"");
}

// A key without text of its own (Backspace) must not take the text typed
// after its release.
TEST_F(cInputManagerTest, TextAfterAReleasedKeyWithoutTextIsTyped) {
  constexpr int kBackspace = 0x0E;
  Frame({Key(true, kBackspace)});
  Frame({Key(false, kBackspace)});
  Frame({Text("Anna")});
  EXPECT_EQ(Typed(), u"Anna");
}

TEST_F(cInputManagerTest, KeyboardSummaryAndKeypad) {
  Frame({Key(true, kKeypadEnter)});
  EXPECT_EQ(Slot(1).Current()[0], 1);
  EXPECT_TRUE(Slot(1).IsPressed(0));
  EXPECT_EQ(Slot(1).Current()[255], 1);
  EXPECT_EQ(Slot(0).Current()[kKeypadEnter], 0x80);
  Frame({Key(false, kKeypadEnter)});
  EXPECT_EQ(Slot(1).Current()[0], 0);
  EXPECT_EQ(Slot(1).Current()[255], 0);

  // Keypad 5: its character once per press, however long it is held.
  Frame({Key(true, kKeypad5), Text("5")});
  EXPECT_EQ(Typed(), u"5");
  Frame({KeyRepeat(kKeypad5), Text("5")});
  EXPECT_EQ(Typed(), u"");
  Frame({Key(false, kKeypad5), Key(true, kKeypad5), Text("5")});
  EXPECT_EQ(Typed(), u"5");
}

TEST_F(cInputManagerTest, F1ArrivesThroughTheScanCodeTable) {
  platform::sEvent f1 = Key(true, kF1);
  Frame({f1});
  EXPECT_TRUE(Slot(0).IsPressed(0x3B));
}

TEST_F(cInputManagerTest, DoubleClicksAndWheel) {
  const struct {
    int entry, code;
  } cases[] = {{0, 512}, {1, 513}, {2, 514}};
  for (const auto& c : cases) {
    Frame({Button(true, c.entry, 2), Button(false, c.entry, 2)});
    EXPECT_EQ(input->GetLastDoubleClick(), c.code);
  }
  Frame({Wheel(1)});
  EXPECT_EQ(input->GetAxes(2).z, 120.0f);
  EXPECT_TRUE(Slot(2).m_changed);
  Frame();
  EXPECT_EQ(input->GetAxes(2).z, 0.0f);
}

TEST_F(cInputManagerTest, MovementAndPositionPerFrame) {
  Frame({Motion(50, 60, 5, 6), Motion(53, 61, 3, 1)});
  EXPECT_EQ(input->GetAxes(2).x, 8.0f);
  EXPECT_EQ(input->GetAxes(2).y, 7.0f);
  EXPECT_EQ(input->GetPosition(2).x, 53.0f);
  EXPECT_EQ(input->GetPosition(7).y, 61.0f);
  Frame();
  EXPECT_EQ(input->GetAxes(2).x, 0.0f);
}

TEST_F(cInputManagerTest, InactiveMouseDoesNotChange) {
  app->BroadcastActive(false);
  Frame({Button(true, 0), Motion(20, 20, 4, 4), Wheel(1)});
  EXPECT_FALSE(Slot(2).m_changed);
  EXPECT_FALSE(Slot(2).IsDown(0));
  EXPECT_EQ(input->GetAxes(2).x, 0.0f);
  EXPECT_EQ(input->GetAxes(2).z, 0.0f);

  // Back in front: a press counts again.
  app->BroadcastActive(true);
  Frame({Button(false, 0), Button(true, 0)});
  EXPECT_TRUE(Slot(2).IsPressed(0));
}

TEST_F(cInputManagerTest, PointerOutsideTheWindowTakesNoPresses) {
  Frame({Ev(eEventType::MouseLeave), Button(true, 0)});
  EXPECT_FALSE(Slot(2).IsDown(0));
  Frame({Button(false, 0), Ev(eEventType::MouseEnter), Button(true, 0)});
  EXPECT_TRUE(Slot(2).IsDown(0));
}

TEST(cInputManagerAxisTest, DeadZoneAndRange) {
  const struct {
    int raw, want;
  } cases[] = {{32767, 10}, {-32768, -10}, {1638, 0}, {-3276, 0}, {0, 0}, {16384, 4}, {-32767, -10}};
  for (const auto& c : cases) EXPECT_EQ(cInputManager::ScaleAxis(c.raw), c.want) << c.raw;
}

class cInputJoystickTest : public cAppTest {};

TEST_F(cInputJoystickTest, VirtualControllerFillsSlotThree) {
  int device = platform::AttachVirtualJoystick(2, 8);
  ASSERT_GE(device, 0) << platform::LastError();
  cInputManager* input = GetInputManager();
  ASSERT_TRUE(input->Init(true));
  ASSERT_EQ(input->ControllerCount(), 1);
  app->BroadcastActive(true);
  ASSERT_TRUE(platform::SetVirtualJoystickAxis(device, 0, 32767));
  ASSERT_TRUE(platform::SetVirtualJoystickAxis(device, 1, 1638));
  ASSERT_TRUE(platform::SetVirtualJoystickButton(device, 3, true));
  app->PumpEvents();
  input->Update(0);
  EXPECT_EQ(input->GetAxes(3).x, 10.0f);
  EXPECT_EQ(input->GetAxes(3).y, 0.0f);
  EXPECT_EQ(input->GetState(3).Current()[3], 0x80);
  EXPECT_EQ(input->GetState(3).Current()[255], 1);
  EXPECT_TRUE(input->GetState(3).IsPressed(3));
  // Slot 4 has no device.
  EXPECT_EQ(input->GetState(4).Current()[255], 0);

  // In the background the controller slots read as zero.
  app->BroadcastActive(false);
  input->Update(0);
  EXPECT_EQ(input->GetState(3).Current()[3], 0);
  EXPECT_EQ(input->GetAxes(3).x, 0.0f);

  SingletoneBase::DestroyAll();
  EXPECT_TRUE(platform::DetachVirtualJoystick(device));
}

// Controllers feed their slots but never the any-input flag, and a read that
// fails while active keeps what the slot held.
TEST_F(cInputJoystickTest, ControllerInputIsNotAnyInputAndAFailedReadKeepsTheSlot) {
  int device = platform::AttachVirtualJoystick(2, 8);
  ASSERT_GE(device, 0) << platform::LastError();
  cInputManager* input = GetInputManager();
  ASSERT_TRUE(input->Init(true));
  ASSERT_EQ(input->ControllerCount(), 1);
  app->BroadcastActive(true);
  app->PumpEvents();
  input->Update(0);
  ASSERT_TRUE(platform::SetVirtualJoystickAxis(device, 0, -32768));
  ASSERT_TRUE(platform::SetVirtualJoystickButton(device, 5, true));
  app->PumpEvents();
  input->Update(0);
  ASSERT_TRUE(input->GetState(3).IsPressed(5));
  EXPECT_FALSE(input->AnyInput());

  EXPECT_TRUE(platform::DetachVirtualJoystick(device));
  app->PumpEvents();
  input->Update(0);
  EXPECT_EQ(input->GetState(3).Current()[5], 0x80);
  EXPECT_TRUE(input->GetState(3).IsPressed(5)) << "the buffers were not swapped";
  EXPECT_EQ(input->GetAxes(3).x, -10.0f);
  SingletoneBase::DestroyAll();
}

}  // namespace
