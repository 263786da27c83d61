/*
 * Feeds made-up window and mouse events to the application and checks the loop's call order,
 * activation, mouse mapping, clicks and the single-instance lock. Events pushed to the queue are
 * taken either by PumpEvents, after which the state is read, or by Run, which calls a scripted
 * client whose hooks push the next event. The order of calls the client records is the main
 * evidence for the loop.
 */
#include "foundation/cWin32Application.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "support/AppTestSupport.h"
#include "foundation/cApplicationClient.h"
#include "foundation/cThread.h"
#include "platform/PlatformLock.h"

namespace {

using namespace apptest;

// Writes each call into one list and lets a test act at a chosen update or idle. Each counter
// moves only while its hook is set, because the increment is the hook's argument.
class cScriptClient : public cApplicationClient {
 public:
  std::vector<std::string> calls;
  bool wants = true;
  std::function<void(int)> onUpdate;  // with the update's number, from 1
  std::function<void(int)> onIdle;

  bool WantsFrames() override { return wants; }
  bool Update(float) override {
    calls.push_back("update");
    if (onUpdate) onUpdate(++m_updates);
    return true;
  }
  void OnIdle() override {
    calls.push_back("idle");
    if (onIdle) onIdle(++m_idles);
  }
  void Render() override { calls.push_back("render"); }

 private:
  int m_updates = 0;
  int m_idles = 0;
};

class cIdleThread : public cThread {
 public:
  ~cIdleThread() override { Stop(); }

 protected:
  bool Run() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
};

// Points at a list owned by the test, so activation marks can fall in order among the client's own
// calls. It may be null when only OnClose is used. The quit flag starts true so that a false one
// has to come from a call.
struct cRecorder {
  std::vector<std::string>* calls;
  void OnActive(bool active) { calls->push_back(active ? "L:1" : "L:0"); }
  int closes = 0;
  bool lastQuitFlag = true;
  void OnClose(bool quitting) {
    ++closes;
    lastQuitFlag = quitting;
  }
};

using cWin32ApplicationTest = cAppTest;

TEST_F(cWin32ApplicationTest, FocusLossIdlesAndQuitEndsTheLoop) {
  cIdleThread worker;
  worker.Resume();
  cScriptClient client;
  // Update 1 pushes the focus loss, idle 1 the focus gain and update 2 the quit. A pushed event
  // waits for the next pump, so the render of that frame still follows.
  client.onUpdate = [](int n) { Push({Ev(n == 1 ? eEventType::FocusLost : eEventType::Quit)}); };
  client.onIdle = [](int n) {
    if (n == 1) Push({Ev(eEventType::FocusGained)});
  };
  EXPECT_EQ(app->Run(&client), 0);

  EXPECT_EQ(client.calls, (std::vector<std::string>{"update", "render", "idle", "render", "update", "render"}));
  EXPECT_TRUE(Logged("Got WM_NCACTIVATE (FALSE)"));
  EXPECT_TRUE(Logged("App deactivated"));
  EXPECT_TRUE(Logged("App activated"));
  // The loop's end stops every thread.
  EXPECT_TRUE(worker.IsStopped());
  EXPECT_FALSE(worker.IsRunning());
  EXPECT_EQ(cThread::RegisteredCount(), 0);
}

TEST_F(cWin32ApplicationTest, ClientNotWantingFramesTicksBroadcastsThenWaits) {
  cScriptClient client;
  client.wants = false;
  cRecorder recorder{&client.calls};
  app->AddActivationListener(MakeDelegate(&recorder, &cRecorder::OnActive));
  client.onIdle = [](int) { Push({Ev(eEventType::Quit)}); };
  EXPECT_EQ(app->Run(&client), 0);
  EXPECT_EQ(client.calls, (std::vector<std::string>{"update", "render", "L:1", "L:0", "idle"}));
  EXPECT_FALSE(app->IsActive());
}

TEST_F(cWin32ApplicationTest, CloseGoesToTheHandlerWhenOneIsSet) {
  // With no handler both events make HandleEvent return false. With one, OnClose gets them and
  // PumpEvents still returns true.
  EXPECT_FALSE(app->HandleEvent(Ev(eEventType::WindowClose)));
  EXPECT_FALSE(app->HandleEvent(Ev(eEventType::Quit)));

  cRecorder recorder{nullptr};
  app->SetCloseHandler(MakeDelegate(&recorder, &cRecorder::OnClose));
  Push({Ev(eEventType::WindowClose), Ev(eEventType::Quit)});
  EXPECT_TRUE(app->PumpEvents());
  EXPECT_EQ(recorder.closes, 2);
  EXPECT_FALSE(recorder.lastQuitFlag);
}

TEST_F(cWin32ApplicationTest, WindowEventsFollowTheWindowedAndFullScreenRows) {
  app->BroadcastActive(true);
  Push({Ev(eEventType::WindowMaximized), Ev(eEventType::WindowMinimized)});
  app->PumpEvents();
  EXPECT_TRUE(Logged("Got WM_SIZE, restoring"));
  EXPECT_TRUE(Logged("Got WM_SIZE (SIZE_MINIMIZED)"));

  // Windowed: focus is the frame-activation row; a restore activates.
  app->BroadcastActive(false);
  // The broadcast above leaves the application inactive, so IsActive can turn true only through
  // this event.
  Push({Ev(eEventType::WindowRestored)});
  app->PumpEvents();
  EXPECT_TRUE(Logged("Got WM_SIZE"));
  EXPECT_TRUE(app->IsActive());

  ASSERT_TRUE(app->SetWindowMode(0, 0, 640, 480, true));
  EXPECT_TRUE(app->IsFullScreen());
  // Drops the lines logged while windowed, so the next ones belong to full screen.
  Lines().clear();
  Push({Ev(eEventType::FocusLost)});
  app->PumpEvents();
  EXPECT_TRUE(Logged("Got WM_ACTIVATEAPP (FALSE)"));
  EXPECT_FALSE(app->IsActive());
  EXPECT_FALSE(app->IsForeground());

  // In full screen a restore does not activate.
  Push({Ev(eEventType::WindowRestored)});
  app->PumpEvents();
  EXPECT_FALSE(app->IsActive());
  Push({Ev(eEventType::FocusGained)});
  app->PumpEvents();
  EXPECT_TRUE(Logged("Got WM_ACTIVATEAPP (TRUE)"));
  EXPECT_TRUE(app->IsActive());
}

TEST_F(cWin32ApplicationTest, MouseSpeedScalesLargeMovesAndIgnoresSmallOnes) {
  int x, y;
  app->BroadcastActive(true);
  app->SetMouseSpeed(0.1f);
  Push({Motion(100, 100)});
  app->PumpEvents();
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 100);

  // Moves by a tenth of the distance: 100 + (200 - 100) x 0.1 = 110.
  Push({Motion(200, 100)});
  app->PumpEvents();
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 110);
  EXPECT_EQ(y, 100);

  // A one-pixel move passes through but leaves the scaled position at 110.
  Push({Motion(111, 100)});
  app->PumpEvents();
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 111);
  // Measured from the kept 110, not from 111 or the earlier raw 200: 110 + (210 - 110) x 0.1 =
  // 120.
  Push({Motion(210, 100)});
  app->PumpEvents();
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 120);

  // Factor 1: the position follows the hand.
  app->SetMouseSpeed(1.0f);
  Push({Motion(300, 200)});
  app->PumpEvents();
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 300);
  EXPECT_EQ(y, 200);
}

// The game picture at (100, 50), 640 x 480 in a 1024 x 768 frame.
TEST_F(cWin32ApplicationTest, FullScreenClampsToTheGamePicture) {
  ASSERT_TRUE(app->SetWindowMode(0, 0, 1024, 768, true));
  platform::sScreenMap map;
  map.present = platform::FitFrame(1024, 768, 1024, 768);
  // Left, top, right and bottom edges, with the last two just outside the picture: the largest x
  // is 739 and the largest y 529.
  map.gameViewport = {100, 50, 740, 530};
  map.gameRect = {0, 0, 1024, 768};
  app->SetScreenMap(map);
  const struct {
    int x, y, wantX, wantY;
  } cases[] = {{900, 10, 739, 50}, {5, 700, 100, 529}, {300, 200, 300, 200}};
  for (const auto& c : cases) {
    Push({Motion(c.x, c.y)});
    app->PumpEvents();
    int x, y;
    app->GetMousePosition(x, y);
    EXPECT_EQ(x, c.wantX);
    EXPECT_EQ(y, c.wantY);
  }
  // Windowed: no clamp.
  ASSERT_TRUE(app->SetWindowMode(0, 0, 640, 480, false));
  Push({Motion(700, 10)});
  app->PumpEvents();
  int x, y;
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 700);
}

// A window pixel is the frame pixel the present shows there; when the
// present changes under a still pointer, the pointer's frame point follows.
// A game point goes back to the window pixel that shows it.
TEST_F(cWin32ApplicationTest, TheMouseMapsThroughTheScreenMap) {
  ASSERT_TRUE(app->SetWindowMode(0, 0, 1024, 768, false));
  platform::sScreenMap map;
  map.present = platform::FitFrame(1920, 1080, 1024, 768);  // bars above and below
  map.gameViewport = {0, 0, 1920, 1080};
  map.gameRect = {0, 0, 1024, 768};
  app->SetScreenMap(map);
  // 1920 x 1080 fits 1024 wide as 1024 x 576, with 96 rows of bar above. Row 671 is 96 + 575, the
  // last of the picture, and so shows frame row 1079.
  Push({Motion(1023, 671)});
  app->PumpEvents();
  int x, y;
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 1919);
  EXPECT_EQ(y, 1079);
  int wx = 1919, wy = 1079;
  app->FrameToWindow(wx, wy);
  EXPECT_EQ(wx, 1023);
  EXPECT_EQ(wy, 671);
  // The game's last row, 767 of 768, is stretched over the same picture, so it lands on window row
  // 671 too.
  int gx = 1023, gy = 767;
  app->GameToWindow(gx, gy);
  EXPECT_EQ(gx, 1023);
  EXPECT_EQ(gy, 671);
  map.present = platform::FitFrame(1024, 768, 1024, 768);
  map.gameViewport = {0, 0, 1024, 768};
  app->SetScreenMap(map);
  app->GetMousePosition(x, y);
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 671);
}

TEST_F(cWin32ApplicationTest, DoubleClicksReachTheHandlersByButton) {
  std::vector<int> seen;
  struct cSink {
    std::vector<int>* seen;
    void On(int b) { seen->push_back(b); }
  } sink{&seen};
  for (int b = 0; b < 3; ++b) app->SetDoubleClickHandler(b, MakeDelegate(&sink, &cSink::On));
  // Entries 0 left, 1 right, 2 middle; handlers 0 left, 1 middle, 2 right.
  Push({Button(true, 0, 2), Button(true, 1, 2), Button(true, 2, 2), Button(true, 0, 1)});
  app->PumpEvents();
  EXPECT_EQ(seen, (std::vector<int>{0, 2, 1}));
}

TEST_F(cWin32ApplicationTest, TitleClipboardAndCursor) {
  EXPECT_EQ(app->GetWindow().GetTitle(), "Loading...");
  app->SetTitle(u"Zw\u00f6lf");
  EXPECT_EQ(app->GetWindow().GetTitle(), "Zw\xc3\xb6lf");
  app->SetTitleUtf8("Morvantide");
  EXPECT_EQ(app->GetWindow().GetTitle(), "Morvantide");

  ASSERT_TRUE(platform::SetClipboardUtf8("h\xc3\xa9llo"));
  std::u16string text = u"old";
  app->GetClipboardText(text);
  EXPECT_EQ(text, u"h\u00e9llo");

  platform::CursorHandle fake = reinterpret_cast<platform::CursorHandle>(0);
  EXPECT_EQ(app->SetCursor(fake), nullptr);
  // SetCursor returns the cursor set before, here the one passed in the line above.
  EXPECT_EQ(app->SetCursor(app->GetArrowCursor()), fake);
}

class cSingleInstanceTest : public cAppTest {
 protected:
  void SetUp() override {
    std::random_device seed;
    // A random number in the name keeps test runs from sharing a lock.
    folder = std::filesystem::temp_directory_path() / ("mv-lock-" + std::to_string(seed()));
    cAppTest::SetUp();
  }
  void TearDown() override {
    cAppTest::TearDown();
    // Cleanup runs after the base TearDown, and the error code keeps a failed removal from
    // throwing.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

TEST_F(cSingleInstanceTest, SecondCopyFailsAndRaisesTheFirst) {
  // The fixture's window has no lock; take it now as a first copy would.
  app->SetUserFolder(folder.string());
  cAppStartParams params;
  ASSERT_TRUE(app->CreateMainWindow(params, "MvLockTest", "Loading..."));
  EXPECT_TRUE(std::filesystem::exists(folder / "MvLockTestmy_project.lock"));
  EXPECT_EQ(std::filesystem::status(folder).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // A forked child stands for the second copy. It leaves through _exit, so the parent's exit
  // handlers and test output do not run twice, and code 0 means the lock was refused.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::cInstanceLock second;
    _exit(second.Acquire(folder.string(), "MvLockTestmy_project") == platform::cInstanceLock::kHeldByOther ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  cScriptClient client;
  client.onUpdate = [](int n) {
    // Quitting at the second update gives the loop a pass in which to notice the request left by
    // the child.
    if (n == 2) Push({Ev(eEventType::Quit)});
  };
  EXPECT_EQ(app->Run(&client), 0);
  EXPECT_TRUE(Logged("Another copy asked to show the window"));
}

}  // namespace
