#pragma once
// A main window on the offscreen driver for the application and input tests,
// a capture of log lines, and builders for the events a test script pushes.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/ProgramEntry.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cWin32Application.h"
#include "platform/SdlWindow.h"

namespace apptest {

inline std::vector<std::string>& Lines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void Capture(int, const char*, int, const char* message) { Lines().push_back(message); }

inline bool Logged(const std::string& line) {
  return std::find(Lines().begin(), Lines().end(), line) != Lines().end();
}

using platform::eEventType;
using platform::sEvent;

inline sEvent Ev(eEventType type) {
  sEvent e;
  e.type = type;
  return e;
}
inline sEvent Key(bool down, int dik) {
  sEvent e = Ev(down ? eEventType::KeyDown : eEventType::KeyUp);
  e.scanCode = dik;
  return e;
}
inline sEvent Text(const std::string& utf8) {
  sEvent e = Ev(eEventType::TextInput);
  e.text = utf8;
  return e;
}
inline sEvent Motion(int x, int y, int dx = 0, int dy = 0) {
  sEvent e = Ev(eEventType::MouseMotion);
  e.x = x;
  e.y = y;
  e.dx = dx;
  e.dy = dy;
  return e;
}
inline sEvent Button(bool down, int entry, int clicks = 1) {
  sEvent e = Ev(down ? eEventType::MouseButtonDown : eEventType::MouseButtonUp);
  e.button = entry;
  e.clicks = clicks;
  e.x = 10;
  e.y = 10;
  return e;
}
inline sEvent Wheel(int notches) {
  sEvent e = Ev(eEventType::MouseWheel);
  e.wheel = notches;
  return e;
}

inline void Push(std::initializer_list<sEvent> events) {
  for (const sEvent& e : events) ASSERT_TRUE(platform::PushEvent(e));
}

// Every test starts with no services, a fresh window titled "Loading..." and
// an empty queue; the lock is left out (no per-user folder is touched).
class cAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    Lines().clear();
    SetLogSink(&Capture);
    app = GetWin32Application();
    cAppStartParams params;
    params.singleInstance = false;
    ASSERT_TRUE(app->CreateMainWindow(params, "MvAppTest", "Loading...")) << platform::LastError();
    platform::FlushEvents();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    platform::FlushEvents();
    SetLogSink(nullptr);
  }

  cWin32Application* app = nullptr;
};

}  // namespace apptest
