#pragma once
// The program's one window and its event queue behind plain C++ types. The
// engine never sees SDL: events arrive as sEvent records, with keys already
// turned into DirectInput scan codes and mouse buttons into input entries.

#include <cstdint>
#include <string>

namespace platform {

enum class eEventType {
  None,
  Quit,             // the system asks the program to end (also SIGINT/SIGTERM)
  WindowClose,      // the user closes the window
  WindowMinimized,
  WindowMaximized,
  WindowRestored,
  FocusGained,
  FocusLost,
  MouseEnter,
  MouseLeave,
  WindowPlaced,     // the window was shown, moved or resized
  KeyDown,
  KeyUp,
  TextInput,
  MouseMotion,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  Other,
};

struct sEvent {
  eEventType type = eEventType::None;
  int scanCode = 0;       // keys: DirectInput scan code, 0 when the key has none
  bool repeat = false;    // keys: auto-repeat
  int x = 0, y = 0;       // mouse: position in window pixels
  int dx = 0, dy = 0;     // motion: relative movement
  int button = -1;        // buttons: 0 left, 1 right, 2 middle, 3 fourth; -1 others
  int clicks = 0;         // buttons: 2 for a double click
  int wheel = 0;          // wheel: notches, positive away from the user
  std::string text;       // text input: UTF-8
};

// Opaque cursor; null means "no cursor".
using CursorHandle = void*;

// Video and event start-up; safe to call repeatedly.
bool InitVideo();
// The name of the video driver in use ("offscreen", "x11", ...), "" before InitVideo.
std::string VideoDriverName();
// Last error text of the layer below.
std::string LastError();

// Screen size of the first display; false when unknown.
bool GetScreenSize(int& width, int& height);

// Events, oldest first. Poll returns false when none waits; Wait sleeps up to
// timeoutMs (negative: without limit) and returns false on time-out.
bool PollEvent(sEvent& event);
bool WaitEvent(sEvent& event, int timeoutMs);
// Queues an event as if it came from the system (tests, raise requests).
// Key events need scanCode; text input needs text.
bool PushEvent(const sEvent& event);
// Drops every queued event.
void FlushEvents();

// Text input delivers TextInput events after key presses.
void StartTextInput();

// Placement of an SDL window (the main one or a context's own). Full screen
// is the desktop's mode; where no window manager would act on that (X11
// without one), the window is made borderless at the screen's origin with
// the screen's size. Windowed takes the frame back and sets the size.
void PlaceWindowFullScreen(void* window);
void PlaceWindowed(void* window, int width, int height);

class cSdlWindow {
 public:
  cSdlWindow() = default;
  ~cSdlWindow();
  cSdlWindow(const cSdlWindow&) = delete;
  cSdlWindow& operator=(const cSdlWindow&) = delete;

  // A hidden OpenGL-capable window at the default place; false on failure
  // (LastError tells why).
  bool Create(const std::string& title, int width, int height);
  void Destroy();
  bool IsCreated() const { return m_window != nullptr; }

  void Show();
  void Hide();
  void Restore();
  void Raise();
  bool IsMinimized() const;
  bool HasInputFocus() const;

  void SetTitle(const std::string& utf8);
  std::string GetTitle() const;

  // Full screen on the desktop's mode (PlaceWindowFullScreen); keeps the
  // screen saver off.
  void SetFullScreen();
  // Leaves full screen and places the client area at left, top with this size.
  void SetWindowed(int left, int top, int width, int height);
  void GetPosition(int& left, int& top) const;
  void GetSize(int& width, int& height) const;
  // Size of the drawable in pixels (differs from GetSize on high-DPI screens).
  void GetDrawableSize(int& width, int& height) const;

  // Moves the system cursor to a position in window pixels.
  void WarpMouse(int x, int y);
  // Where the pointer is now, in window pixels (outside the window too);
  // the pointer moves queued before go, as they tell of the window's older
  // places. False, and nothing dropped, on drivers without a pointer
  // (offscreen, dummy).
  bool TakePointer(int& x, int& y);

  // The native object, for the graphics layer of the platform.
  void* NativeHandle() const { return m_window; }

 private:
  void* m_window = nullptr;
};

// Cursors. ShowCursor with null hides the pointer.
CursorHandle CreateArrowCursor();
void FreeCursor(CursorHandle cursor);
void ShowCursor(CursorHandle cursor);

// Clipboard as UTF-8; "" when empty or unavailable.
std::string GetClipboardUtf8();
bool SetClipboardUtf8(const std::string& text);

}  // namespace platform
