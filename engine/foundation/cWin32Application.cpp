/*
 * Runs the main-thread loop around one window. Each pass takes one waiting event, which
 * HandleEvent routes to the window, mouse, close or input code; a frame is ticked only once the
 * queue is empty. While the application is inactive, the loop sleeps in an event wait instead.
 * Pointer positions are kept twice, in window pixels and in frame pixels, and are mapped again
 * whenever the window or the screen map changes. CreateMainWindow comes before RunLoop, and
 * RunLoop stops the registered threads before it returns.
 */
#include "foundation/cWin32Application.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cThread.h"
#include "platform/PlatformFileSystem.h"

namespace {

// While inactive the loop sleeps in the event wait; it wakes this often to
// see raise requests of a second copy, which arrive outside the event queue.
constexpr int kIdleWaitMs = 250;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

// A plain function that looks the application up on each call, so it does nothing when none
// exists.
void OpenUrlActivation(bool active) {
  if (cWin32Application* app = cWin32Application::Existing()) app->BroadcastActive(active);
}

}  // namespace

cWin32Application* GetWin32Application() { return cWin32Application::Instance(); }

cWin32Application::cWin32Application() : m_clockStart(std::chrono::steady_clock::now()) {
  SetOpenUrlActivationHook(&OpenUrlActivation);
}

// The hook goes first, so that an activation call cannot reach an application that is being torn
// down.
cWin32Application::~cWin32Application() {
  SetOpenUrlActivationHook(nullptr);
  m_window.Destroy();
  platform::FreeCursor(m_arrowCursor);
}

// An injected clock wins over the real one. Otherwise the result is seconds since construction
// from a steady clock, which never runs backwards; the yield gives other threads a turn when a
// caller polls the time in a tight loop.
double cWin32Application::GetTime() {
  double t;
  if (ReadInjectedClock(t)) return t;
  std::this_thread::yield();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_clockStart).count();
}

// The inserted prefix makes the line read "App activated" or "App deactivated".
void cWin32Application::OnActivate() { DK_LOG("App %sactivated", IsActive() ? "" : "de"); }

bool cWin32Application::CreateMainWindow(const cAppStartParams& params, const std::string& className,
                                         const std::string& title) {
  m_startParams = params;
  // The lock is tried before video starts, so a second copy leaves without ever opening a window.
  if (params.singleInstance && !AcquireSingleInstance(className)) return false;
  SetOrientation(GetDisplayOrientation());
  if (!platform::InitVideo()) {
    DK_ERROR("Class registering failed. HR: %x", 0u);
    DK_ERROR("Video start-up failed: %s", platform::LastError().c_str());
    return false;
  }
  // The default size stands in when the screen cannot be measured; this is not treated as a
  // failure.
  if (!platform::GetScreenSize(m_screenWidth, m_screenHeight)) {
    m_screenWidth = kDefaultWidth;
    m_screenHeight = kDefaultHeight;
  }
  if (!m_window.Create(title, kDefaultWidth, kDefaultHeight)) {
    DK_ERROR("Creation window failed. HR: %x", 0u);
    DK_ERROR("Window creation failed: %s", platform::LastError().c_str());
    return false;
  }
  // Created once and kept, so a repeated call does not replace a cursor that callers may hold.
  if (!m_arrowCursor) m_arrowCursor = platform::CreateArrowCursor();
  // Back to unknown: until the first focus event arrives, IsForeground asks the window itself.
  m_focusState = -1;
  if (params.showCommand != 0) m_window.Show();
  return true;
}

// Returns false only when another copy holds the lock. An unusable folder or a broken lock logs a
// warning and lets the program start.
bool cWin32Application::AcquireSingleInstance(const std::string& className) {
  std::string folder = m_userFolder;
  if (folder.empty() && cApplicationConfig::IsAlive()) folder = cApplicationConfig::Existing()->GetProfileFolder();
  if (folder.empty()) folder = GetUserFolder(className);
  if (!platform::MakePrivateFolder(folder)) {
    DK_WARNING("Single instance not checked: \"%s\" is not a private folder", folder.c_str());
    return true;
  }
  switch (m_instanceLock.Acquire(folder, className + "my_project")) {
    case platform::cInstanceLock::kAcquired:
      return true;
    case platform::cInstanceLock::kHeldByOther:
      DK_LOG("Another copy is running; asked it to come forward");
      return false;
    default:
      // Refusing to start over a broken lock would lock the player out.
      DK_WARNING("Single instance not checked: %s", m_instanceLock.LastError().c_str());
      return true;
  }
}

// Restore comes before Raise because a minimized window has to be opened again before it can come
// to the front.
void cWin32Application::CheckRaiseRequest() {
  if (!m_instanceLock.TakeRaiseRequest()) return;
  DK_LOG("Another copy asked to show the window");
  m_window.Restore();
  m_window.Raise();
}

bool cWin32Application::IsForeground() const {
  if (m_focusState >= 0) return m_focusState == 1;
  if (m_window.HasInputFocus()) return true;
  return platform::VideoDriverName() == "offscreen";
}

int cWin32Application::RunLoop() {
  bool wasIdle = false;
  // No focus event may come for a window that starts in the background, so the inactive state is
  // announced here.
  if (!IsForeground()) {
    SetActive(false);
    BroadcastActive(false);
  }
  while (!IsQuitting()) {
    CheckRaiseRequest();
    platform::sEvent event;
    if (platform::PollEvent(event)) {
      // Going straight back to the top drains the queue before the next frame, so a frame sees all
      // input that was waiting.
      if (!HandleEvent(event)) break;
      continue;
    }
    if (IsActive()) {
      // Normally this ticks and loops. When frames are not wanted, or on the first active pass
      // after idling with frames still unwanted, control falls through to the recovery attempt
      // below; in the latter case the tick is skipped.
      bool wants = WantsFrames();
      if (!wasIdle || wants) {
        wasIdle = false;
        Tick(0);
        if (wants) continue;
      }
      // Let the listeners (the graphics device first) try to recover.
      BroadcastActive(true);
      // Recovery did not work, so the listeners are told to stand down again until the next pass.
      if (!WantsFrames()) BroadcastActive(false);
    } else {
      wasIdle = true;
      Idle();
      // A timeout returns to the top of the loop, where raise requests are checked; the event is
      // handled only when one really came.
      if (platform::WaitEvent(event, kIdleWaitMs) && !HandleEvent(event)) break;
    }
  }
  // Both ways out of the loop arrive here. StopAll waits for the threads, so their steps are over
  // before RunLoop returns.
  cThread::StopAll();
  m_window.Hide();
  return 0;
}

bool cWin32Application::PumpEvents() {
  platform::sEvent event;
  // Stops at the first event that ends the loop; later ones stay in the queue.
  while (platform::PollEvent(event)) {
    if (!HandleEvent(event)) return false;
  }
  return true;
}

bool cWin32Application::HandleEvent(const platform::sEvent& event) {
  using platform::eEventType;
  switch (event.type) {
    case eEventType::Quit:
    case eEventType::WindowClose:
      // Without a close handler, closing ends the loop at once. With one, the loop goes on and
      // ends only when IsQuitting turns true, so the handler decides what a close request does.
      if (!m_closeHandler) return false;
      m_closeHandler(IsQuitting());
      return true;
    case eEventType::MouseMotion:
      OnMouseMove(event);
      return true;
    case eEventType::MouseButtonDown:
    case eEventType::MouseButtonUp:
      OnMouseButton(event);
      return true;
    case eEventType::KeyDown:
    case eEventType::KeyUp:
    case eEventType::TextInput:
    case eEventType::MouseWheel:
      m_inputHandler(event);
      return true;
    default:
      OnWindowEvent(event);
      return true;
  }
}

void cWin32Application::OnWindowEvent(const platform::sEvent& event) {
  using platform::eEventType;
  switch (event.type) {
    case eEventType::WindowMinimized:
      DK_LOG("Got WM_SIZE (SIZE_MINIMIZED)");
      break;
    case eEventType::WindowRestored:
      DK_LOG("Got WM_SIZE (SIZE_RESTORED)");
      // In full screen, activity follows the focus events alone.
      if (!m_fullScreen) {
        DK_LOG("Got WM_SIZE");
        SetActive(true);
      }
      break;
    case eEventType::WindowMaximized:
      DK_LOG("Got WM_SIZE, restoring");
      m_window.Restore();
      break;
    case eEventType::FocusGained:
    case eEventType::FocusLost:
      OnFocus(event.type == eEventType::FocusGained);
      break;
    case eEventType::MouseEnter:
    case eEventType::MouseLeave:
      m_mouseInClient = event.type == eEventType::MouseEnter;
      break;
    case eEventType::WindowPlaced:
      AskPointer();
      RemapMouse();
      break;
    default:
      break;
  }
}

void cWin32Application::OnFocus(bool gained) {
  m_focusState = gained ? 1 : 0;
  const char* state = gained ? "TRUE" : "FALSE";
  if (m_fullScreen) {
    DK_LOG("Got WM_ACTIVATEAPP (%s)", state);
    if (gained != IsActive()) SetActive(gained);
    return;
  }
  DK_LOG("Got WM_NCACTIVATE (%s)", state);
  // Focus can arrive while the window is still minimized; it then stays inactive until
  // WindowRestored activates it.
  if (gained != IsActive()) SetActive(gained && !m_window.IsMinimized());
}

platform::sScreenMap cWin32Application::GetScreenMap() const {
  // The stored map supplies the placement, while the sizes are read anew on each call, so a resize
  // since the last present is taken into account.
  platform::sScreenMap map = m_screenMap;
  m_window.GetSize(map.windowWidth, map.windowHeight);
  m_window.GetDrawableSize(map.drawableWidth, map.drawableHeight);
  return map;
}

void cWin32Application::WindowToFrame(int& x, int& y) const { platform::WindowToFrame(GetScreenMap(), x, y); }

void cWin32Application::FrameToWindow(int& x, int& y) const { platform::FrameToWindow(GetScreenMap(), x, y); }

void cWin32Application::GameToWindow(int& x, int& y) const { platform::GameToWindow(GetScreenMap(), x, y); }

// In full screen the pointer stays on the game picture.
void cWin32Application::PointerToFrame(int& x, int& y) const {
  // The right and bottom edges are exclusive: a picture spanning 0 to 1024 limits x to 1023. An
  // empty picture is skipped, since std::clamp needs its low bound not above its high one.
  WindowToFrame(x, y);
  const platform::sRdRect& game = m_screenMap.gameViewport;
  if (m_fullScreen && game.right > game.left && game.bottom > game.top) {
    x = std::clamp(x, game.left, game.right - 1);
    y = std::clamp(y, game.top, game.bottom - 1);
  }
}

void cWin32Application::OnMouseMove(const platform::sEvent& event) {
  if (m_warpPending && event.x == m_warpX && event.y == m_warpY) {
    // Our own warp coming back: neither a move of the hand nor input.
    m_warpPending = false;
    return;
  }
  int w, h;
  m_window.GetSize(w, h);
  m_mouseInClient = event.x >= 0 && event.y >= 0 && event.x < w && event.y < h;
  m_windowMouseX = event.x;
  m_windowMouseY = event.y;
  int x = event.x;
  int y = event.y;
  PointerToFrame(x, y);
  m_mouseX = x;
  m_mouseY = y;
  // The first move only sets the baseline, so its distance counts as zero and causes no jump.
  if (!m_hadMouseMove) {
    m_hadMouseMove = true;
    m_lastScaledX = static_cast<float>(x);
    m_lastScaledY = static_cast<float>(y);
  }
  if (IsActive() && m_mouseSpeed != 1.0f) {
    // The hand's move is scaled from the last scaled point and the pointer is warped there. With
    // factor 2, going from 100 to 110 gives 100 + 2 * 10 = 120. Moves of one pixel or less on both
    // axes leave the baseline alone, so slow motion adds up until it passes the threshold.
    float ddx = x - m_lastScaledX;
    float ddy = y - m_lastScaledY;
    if (std::fabs(ddx) > 1 || std::fabs(ddy) > 1) {
      float sx = m_lastScaledX + m_mouseSpeed * ddx;
      float sy = m_lastScaledY + m_mouseSpeed * ddy;
      m_mouseX = static_cast<int>(sx + 0.5f);
      m_mouseY = static_cast<int>(sy + 0.5f);
      int wx = m_mouseX;
      int wy = m_mouseY;
      FrameToWindow(wx, wy);
      m_warpPending = true;
      // The window position is set to the target now, because the event that the warp sends back
      // is dropped above.
      m_warpX = m_windowMouseX = wx;
      m_warpY = m_windowMouseY = wy;
      m_window.WarpMouse(wx, wy);
      // The unrounded values are kept so that fractions are not lost: 104.5 is shown as 105, but
      // the next move starts from 104.5.
      m_lastScaledX = sx;
      m_lastScaledY = sy;
    }
  } else {
    // The baseline follows the pointer while no scaling applies, so a later change of factor
    // starts from the current position.
    m_lastScaledX = static_cast<float>(m_mouseX);
    m_lastScaledY = static_cast<float>(m_mouseY);
  }
  m_inputHandler(event);
}

void cWin32Application::OnMouseButton(const platform::sEvent& event) {
  if (event.type == platform::eEventType::MouseButtonDown && event.clicks == 2) {
    // Input entries 0 left, 1 right, 2 middle; handlers 0 left, 1 middle, 2 right.
    static const int kHandlerOfEntry[3] = {kLeft, kRight, kMiddle};
    if (event.button >= 0 && event.button < 3) {
      // The two numberings differ: entry 1 (right) calls handler 2, and entry 2 (middle) calls
      // handler 1. The press still reaches the input handler afterwards.
      int index = kHandlerOfEntry[event.button];
      m_doubleClickHandlers[index](index);
    }
  }
  m_inputHandler(event);
}

void cWin32Application::SetDoubleClickHandler(int button, const DoubleClickHandler& handler) {
  if (button >= 0 && button < 3) m_doubleClickHandlers[button] = handler;
}

bool cWin32Application::SetWindowMode(int left, int top, int width, int height, bool fullScreen) {
  if (fullScreen) {
    m_window.SetFullScreen();
  } else {
    m_window.SetWindowed(left, top, width, height);
  }
  // Set before the pointer is mapped again, because PointerToFrame limits it to the picture only
  // in full screen.
  m_fullScreen = fullScreen;
  AskPointer();
  RemapMouse();
  return true;
}

void cWin32Application::SetScreenMap(const platform::sScreenMap& map) {
  const bool changed = map != m_screenMap;
  m_screenMap = map;
  // Remapping resets the scaled baseline, so an unchanged map must not trigger it, or the kept
  // fractions would be lost.
  if (changed) RemapMouse();
}

// Where the pointer is in the window, from the system: the window may have
// appeared or moved under a still pointer, which no event tells until the
// hand moves (or, with no window manager, at all). A pointer outside the
// window leaves the last position inside. Drivers without a pointer keep
// what the events said.
void cWin32Application::AskPointer() {
  int x, y;
  if (!m_window.TakePointer(x, y)) return;
  int w, h;
  m_window.GetSize(w, h);
  m_mouseInClient = x >= 0 && y >= 0 && x < w && y < h;
  if (!m_mouseInClient) return;
  m_windowMouseX = x;
  m_windowMouseY = y;
  m_hadMouseMove = true;
}

// The frame point under the pointer again, after the window or the frame
// changed beneath it.
void cWin32Application::RemapMouse() {
  // Until a position is known there is nothing to map.
  if (!m_hadMouseMove) return;
  int x = m_windowMouseX, y = m_windowMouseY;
  PointerToFrame(x, y);
  m_mouseX = x;
  m_mouseY = y;
  // The old baseline belongs to the old mapping; keeping it would make the next move look like a
  // jump.
  m_lastScaledX = static_cast<float>(x);
  m_lastScaledY = static_cast<float>(y);
}

// The returned cursor lets a caller put the earlier one back; it is null on the first call.
platform::CursorHandle cWin32Application::SetCursor(platform::CursorHandle cursor) {
  platform::CursorHandle previous = m_currentCursor;
  m_currentCursor = cursor;
  platform::ShowCursor(cursor);
  return previous;
}

void cWin32Application::SetTitle(const std::u16string& title) {
  std::string utf8;
  WideToUtf8(title, utf8);
  m_window.SetTitle(utf8);
}

void cWin32Application::SetTitleUtf8(const std::string& title) {
  std::u16string wide;
  Utf8ToWide(title, wide);
  SetTitle(wide);
}

void cWin32Application::GetClipboardText(std::u16string& out) {
  // Cleared first, so an empty clipboard never leaves old text in the result.
  out.clear();
  std::string text = platform::GetClipboardUtf8();
  if (!text.empty()) Utf8ToWide(text, out);
}
