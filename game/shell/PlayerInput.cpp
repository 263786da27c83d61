/*
 * Turns player actions into platform events and passes them to the application's event handler.
 * Mouse events start from the pointer position the application reports, so a button goes down or
 * up there and a click elsewhere needs the move first. The last press is kept in one static
 * record, which CountPlayerClicks compares and replaces and ResetClicks clears.
 */
#include "shell/PlayerInput.h"

#include <cstdlib>

#include "foundation/cWin32Application.h"
#include "platform/SdlWindow.h"

namespace playerinput {

namespace {

constexpr double kPlayerDoubleClickSeconds = 0.5;
constexpr int kPlayerDoubleClickRadius = 32;

struct sLastPress {
  int button = -1;
  int x = 0, y = 0;
  double time = 0;
};

sLastPress& LastPlayerPress() {
  static sLastPress press;
  return press;
}

// 2 when this press completes a double click, else 1.
int CountPlayerClicks(const platform::sEvent& press) {
  sLastPress& last = LastPlayerPress();
  double now = GetWin32Application()->GetTime();
  // The empty record's button -1 matches neither mouse button, so a first press counts 1. The
  // distance is taken per axis, and a clock that has gone back never makes a double click. Left
  // presses at 10.0, 10.3 and 10.5 s on one spot count 1, 2 and 1, because the second empties the
  // record.
  bool twice = last.button == press.button && now >= last.time && now - last.time <= kPlayerDoubleClickSeconds &&
               std::abs(press.x - last.x) <= kPlayerDoubleClickRadius &&
               std::abs(press.y - last.y) <= kPlayerDoubleClickRadius;
  // A double click is not the first half of the next one.
  last = twice ? sLastPress() : sLastPress{press.button, press.x, press.y, now};
  return twice ? 2 : 1;
}

void SendPlayerEvent(const platform::sEvent& event) { GetWin32Application()->HandleEvent(event); }

platform::sEvent PlayerEventAtPointer(platform::eEventType type) {
  platform::sEvent event;
  event.type = type;
  GetWin32Application()->GetWindowMousePosition(event.x, event.y);
  return event;
}

}  // namespace

void GameToWindow(int& x, int& y) { GetWin32Application()->GameToWindow(x, y); }

void MoveMouse(int x, int y) {
  GameToWindow(x, y);
  MoveWindowMouse(x, y);
}

void MoveWindowMouse(int x, int y) {
  platform::sEvent event = PlayerEventAtPointer(platform::eEventType::MouseMotion);
  // The movement must be taken before x and y are overwritten: from 100 to 130 gives dx 30,
  // afterwards it would be 0.
  event.dx = x - event.x;
  event.dy = y - event.y;
  event.x = x;
  event.y = y;
  SendPlayerEvent(event);
}

void MouseButton(int button, bool down) {
  platform::sEvent event =
      PlayerEventAtPointer(down ? platform::eEventType::MouseButtonDown : platform::eEventType::MouseButtonUp);
  event.button = button;
  // Counting changes the stored press, so a release must not go through it.
  event.clicks = down ? CountPlayerClicks(event) : 1;
  SendPlayerEvent(event);
}

void ResetClicks() { LastPlayerPress() = sLastPress(); }

void Key(int scanCode, bool down) {
  platform::sEvent event;
  event.type = down ? platform::eEventType::KeyDown : platform::eEventType::KeyUp;
  event.scanCode = scanCode;
  SendPlayerEvent(event);
}

void Close() {
  platform::sEvent event;
  event.type = platform::eEventType::WindowClose;
  if (!GetWin32Application()->HandleEvent(event)) GetWin32Application()->Quit(0);
}

void Text(const std::string& utf8) {
  platform::sEvent event;
  event.type = platform::eEventType::TextInput;
  event.text = utf8;
  SendPlayerEvent(event);
}

}  // namespace playerinput
