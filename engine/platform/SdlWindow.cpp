/*
 * Wraps SDL's video layer: one window, the event queue, cursors and the clipboard. Incoming SDL
 * events pass through Convert to become sEvent records, and PushEvent sends records the other way
 * through ToSdl, so a pushed event comes back through the same path as a system one. InitVideo has
 * to succeed before a window can exist, and cSdlWindow::Create calls it itself. Create also
 * records the window's id in g_windowId, which ToSdl stamps on the events that carry a window. The
 * cSdlWindow methods do nothing, or give false, zero or empty results, while no window exists.
 */
#include "platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/GlContext.h"
#include "platform/SdlInput.h"
#include "platform/X11Window.h"

namespace platform {

namespace {

// The one window; pushed window events are addressed to it.
Uint32 g_windowId = 0;

SDL_Window* Sdl(void* window) { return static_cast<SDL_Window*>(window); }

// SDL buttons 1 left, 2 middle, 3 right, 4 first extra -> input entries.
int ButtonToEntry(Uint8 button) {
  // The two numberings swap right and middle: SDL's button 3 (right) becomes entry 1, and its
  // button 2 (middle) becomes entry 2.
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

Uint8 EntryToButton(int entry) {
  switch (entry) {
    case 0: return SDL_BUTTON_LEFT;
    case 1: return SDL_BUTTON_RIGHT;
    case 2: return SDL_BUTTON_MIDDLE;
    case 3: return SDL_BUTTON_X1;
    // Entries outside 0 to 3, -1 among them, go out as X2, which ButtonToEntry turns back into -1.
    default: return SDL_BUTTON_X2;
  }
}

eEventType WindowEventType(Uint8 kind) {
  switch (kind) {
    case SDL_WINDOWEVENT_CLOSE: return eEventType::WindowClose;
    case SDL_WINDOWEVENT_MINIMIZED: return eEventType::WindowMinimized;
    case SDL_WINDOWEVENT_MAXIMIZED: return eEventType::WindowMaximized;
    case SDL_WINDOWEVENT_RESTORED: return eEventType::WindowRestored;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return eEventType::FocusGained;
    case SDL_WINDOWEVENT_FOCUS_LOST: return eEventType::FocusLost;
    case SDL_WINDOWEVENT_ENTER: return eEventType::MouseEnter;
    case SDL_WINDOWEVENT_LEAVE: return eEventType::MouseLeave;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MOVED:
    // SDL sends SIZE_CHANGED for every change of size, also those the program makes. RESIZED,
    // which can follow it, falls to Other, so one resize does not count as two placements.
    case SDL_WINDOWEVENT_SIZE_CHANGED: return eEventType::WindowPlaced;
    default: return eEventType::Other;
  }
}

Uint8 WindowEventKind(eEventType type) {
  switch (type) {
    case eEventType::WindowClose: return SDL_WINDOWEVENT_CLOSE;
    case eEventType::WindowMinimized: return SDL_WINDOWEVENT_MINIMIZED;
    case eEventType::WindowMaximized: return SDL_WINDOWEVENT_MAXIMIZED;
    case eEventType::WindowRestored: return SDL_WINDOWEVENT_RESTORED;
    case eEventType::FocusGained: return SDL_WINDOWEVENT_FOCUS_GAINED;
    case eEventType::FocusLost: return SDL_WINDOWEVENT_FOCUS_LOST;
    case eEventType::MouseEnter: return SDL_WINDOWEVENT_ENTER;
    case eEventType::MouseLeave: return SDL_WINDOWEVENT_LEAVE;
    // Three SDL kinds come in as WindowPlaced. MOVED stands for them on the way out and converts
    // back to the same type.
    case eEventType::WindowPlaced: return SDL_WINDOWEVENT_MOVED;
    default: return SDL_WINDOWEVENT_NONE;
  }
}

void Convert(const SDL_Event& in, sEvent& out) {
  // Callers may reuse one record for many events, so the fields this event does not set must
  // return to their defaults.
  out = sEvent();
  switch (in.type) {
    case SDL_QUIT:
      out.type = eEventType::Quit;
      break;
    case SDL_WINDOWEVENT:
      out.type = WindowEventType(in.window.event);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out.type = in.type == SDL_KEYDOWN ? eEventType::KeyDown : eEventType::KeyUp;
      // The physical key position is taken, not the layout's symbol, so a key keeps its number
      // under any keyboard layout.
      out.scanCode = SdlScancodeToDik(in.key.keysym.scancode);
      out.repeat = in.key.repeat != 0;
      break;
    case SDL_TEXTINPUT:
      out.type = eEventType::TextInput;
      out.text = in.text.text;
      break;
    case SDL_MOUSEMOTION:
      out.type = eEventType::MouseMotion;
      out.x = in.motion.x;
      out.y = in.motion.y;
      out.dx = in.motion.xrel;
      out.dy = in.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out.type = in.type == SDL_MOUSEBUTTONDOWN ? eEventType::MouseButtonDown : eEventType::MouseButtonUp;
      out.button = ButtonToEntry(in.button.button);
      out.clicks = in.button.clicks;
      out.x = in.button.x;
      out.y = in.button.y;
      break;
    case SDL_MOUSEWHEEL:
      out.type = eEventType::MouseWheel;
      // With flipped ("natural") scrolling SDL reports the opposite sign. Negating it keeps
      // positive as away from the user: a flipped -1 becomes 1.
      out.wheel = in.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -in.wheel.y : in.wheel.y;
      break;
    default:
      out.type = eEventType::Other;
      break;
  }
}

bool ToSdl(const sEvent& in, SDL_Event& out) {
  // Fields not set below, such as the timestamp or the window event's data, stay zero.
  SDL_zero(out);
  switch (in.type) {
    case eEventType::Quit:
      out.type = SDL_QUIT;
      return true;
    case eEventType::KeyDown:
    case eEventType::KeyUp: {
      bool down = in.type == eEventType::KeyDown;
      out.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      out.key.windowID = g_windowId;
      out.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      out.key.repeat = in.repeat ? 1 : 0;
      out.key.keysym.scancode = static_cast<SDL_Scancode>(DikToSdlScancode(in.scanCode));
      // The symbol is looked up from the scan code in the current layout, as the record carries no
      // symbol of its own.
      out.key.keysym.sym = SDL_GetKeyFromScancode(out.key.keysym.scancode);
      return true;
    }
    case eEventType::TextInput:
      out.type = SDL_TEXTINPUT;
      out.text.windowID = g_windowId;
      // The SDL event holds a fixed array, so longer text is cut to what fits along with the
      // terminator.
      SDL_strlcpy(out.text.text, in.text.c_str(), sizeof(out.text.text));
      return true;
    case eEventType::MouseMotion:
      out.type = SDL_MOUSEMOTION;
      out.motion.windowID = g_windowId;
      out.motion.x = in.x;
      out.motion.y = in.y;
      out.motion.xrel = in.dx;
      out.motion.yrel = in.dy;
      return true;
    case eEventType::MouseButtonDown:
    case eEventType::MouseButtonUp: {
      bool down = in.type == eEventType::MouseButtonDown;
      out.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      out.button.windowID = g_windowId;
      out.button.button = EntryToButton(in.button);
      out.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      // A record with clicks left at 0 goes out as a single click, the count SDL gives an ordinary
      // press.
      out.button.clicks = static_cast<Uint8>(in.clicks > 0 ? in.clicks : 1);
      out.button.x = in.x;
      out.button.y = in.y;
      return true;
    }
    case eEventType::MouseWheel:
      out.type = SDL_MOUSEWHEEL;
      out.wheel.windowID = g_windowId;
      out.wheel.y = in.wheel;
      out.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      return true;
    default: {
      Uint8 kind = WindowEventKind(in.type);
      // None and Other have no SDL counterpart, so nothing is queued for them.
      if (kind == SDL_WINDOWEVENT_NONE) return false;
      out.type = SDL_WINDOWEVENT;
      out.window.windowID = g_windowId;
      out.window.event = kind;
      return true;
    }
  }
}

}  // namespace

bool InitVideo() {
  // SDL counts subsystem starts, so returning early keeps repeated calls from raising the count.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Closing the window is the close command, which a handler may refuse;
  // SDL must not turn it into a quit request as well.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // Keeps the GL library loaded for the whole run: a window that is destroyed
  // and made again (a mode change, each test) does not reload the driver.
  SDL_GL_LoadLibrary(nullptr);
  return true;
}

std::string VideoDriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  // SDL gives null before video starts, and a std::string must not be built from null.
  return name ? name : "";
}

std::string LastError() { return SDL_GetError(); }

bool GetScreenSize(int& width, int& height) {
  SDL_DisplayMode mode;
  // Display 0 is asked for its desktop mode. On failure width and height keep the caller's values.
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

bool PollEvent(sEvent& event) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  Convert(e, event);
  return true;
}

bool WaitEvent(sEvent& event, int timeoutMs) {
  SDL_Event e;
  // SDL_WaitEvent has no time limit, so with a negative timeout a false result means an error and
  // not a time-out.
  int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  if (!got) return false;
  Convert(e, event);
  return true;
}

bool PushEvent(const sEvent& event) {
  SDL_Event e;
  if (!ToSdl(event, e)) return false;
  // SDL returns 1 when the event was queued, 0 when an event filter dropped it and a negative
  // value on error. Only the first counts as success.
  return SDL_PushEvent(&e) == 1;
}

void FlushEvents() {
  // Pumping first moves what the system still holds into SDL's queue, so that the flush drops it
  // as well.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void StartTextInput() { SDL_StartTextInput(); }

// Without a window manager nobody acts on SDL's full-screen request (while
// SDL reports the screen's size): the window covers the screen by itself.
void PlaceWindowFullScreen(void* window) {
  SDL_Window* w = Sdl(window);
  bool managed = true;
  SDL_Rect screen;
  // The window is placed by hand only if the check succeeds, reports no manager and the display
  // bounds are known. Otherwise SDL's own full screen is used. A failed display lookup gives a
  // negative index, which max turns into display 0.
  if (HasX11WindowManager(window, managed) && !managed &&
      SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &screen) == 0) {
    // SDL's full-screen state has to end first, because border and size changes do not take effect
    // on a full-screen window.
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowBordered(w, SDL_FALSE);
    SDL_SetWindowSize(w, screen.w, screen.h);
    // The origin is the display's own place on the desktop. A second screen to the right of a 1920
    // pixel wide one starts at x = 1920, not 0.
    SDL_SetWindowPosition(w, screen.x, screen.y);
    return;
  }
  SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void PlaceWindowed(void* window, int width, int height) {
  SDL_Window* w = Sdl(window);
  // As in PlaceWindowFullScreen, full screen ends before the border and size are set. Turning the
  // border on undoes the borderless placement made there. The position is left to the caller.
  SDL_SetWindowFullscreen(w, 0);
  SDL_SetWindowBordered(w, SDL_TRUE);
  SDL_SetWindowSize(w, width, height);
}

cSdlWindow::~cSdlWindow() { Destroy(); }

bool cSdlWindow::Create(const std::string& title, int width, int height) {
  // Any earlier window goes first, so the object holds at most one. If a later step fails, it
  // holds none.
  Destroy();
  if (!InitVideo()) return false;
  // SDL reads the GL attributes while it creates an OpenGL window, so they must be set before
  // SDL_CreateWindow.
  PrepareGlWindowAttributes();
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return false;
  m_window = window;
  g_windowId = SDL_GetWindowID(window);
  return true;
}

void cSdlWindow::Destroy() {
  if (!m_window) return;
  // The id is cleared only if it is still this window's, so destroying an older window leaves a
  // newer one's id in place. It must be read before the window is destroyed.
  if (SDL_GetWindowID(Sdl(m_window)) == g_windowId) g_windowId = 0;
  SDL_DestroyWindow(Sdl(m_window));
  m_window = nullptr;
}

void cSdlWindow::Show() {
  if (m_window) SDL_ShowWindow(Sdl(m_window));
}

void cSdlWindow::Hide() {
  if (m_window) SDL_HideWindow(Sdl(m_window));
}

void cSdlWindow::Restore() {
  if (m_window) SDL_RestoreWindow(Sdl(m_window));
}

void cSdlWindow::Raise() {
  if (m_window) SDL_RaiseWindow(Sdl(m_window));
}

bool cSdlWindow::IsMinimized() const {
  return m_window && (SDL_GetWindowFlags(Sdl(m_window)) & SDL_WINDOW_MINIMIZED) != 0;
}

bool cSdlWindow::HasInputFocus() const {
  return m_window && (SDL_GetWindowFlags(Sdl(m_window)) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void cSdlWindow::SetTitle(const std::string& utf8) {
  if (m_window) SDL_SetWindowTitle(Sdl(m_window), utf8.c_str());
}

std::string cSdlWindow::GetTitle() const { return m_window ? SDL_GetWindowTitle(Sdl(m_window)) : ""; }

void cSdlWindow::SetFullScreen() {
  if (!m_window) return;
  SDL_DisableScreenSaver();
  // Placement comes before showing, so a hidden window first appears at its full-screen size.
  PlaceWindowFullScreen(m_window);
  SDL_ShowWindow(Sdl(m_window));
}

void cSdlWindow::SetWindowed(int left, int top, int width, int height) {
  if (!m_window) return;
  PlaceWindowed(m_window, width, height);
  // The position is set after PlaceWindowed has left full screen, so that it applies to the
  // ordinary window, and before the window is shown.
  SDL_SetWindowPosition(Sdl(m_window), left, top);
  SDL_ShowWindow(Sdl(m_window));
}

void cSdlWindow::GetPosition(int& left, int& top) const {
  // Both values are zeroed first, so the caller gets 0, 0 when there is no window.
  left = top = 0;
  if (m_window) SDL_GetWindowPosition(Sdl(m_window), &left, &top);
}

void cSdlWindow::GetSize(int& width, int& height) const {
  width = height = 0;
  if (m_window) SDL_GetWindowSize(Sdl(m_window), &width, &height);
}

void cSdlWindow::GetDrawableSize(int& width, int& height) const {
  width = height = 0;
  // The size is in pixels, not window points: a window of 800 points on a display with scale 2 can
  // have a drawable 1600 wide.
  if (m_window) SDL_GL_GetDrawableSize(Sdl(m_window), &width, &height);
}

void cSdlWindow::WarpMouse(int x, int y) {
  if (m_window) SDL_WarpMouseInWindow(Sdl(m_window), x, y);
}

// The screen position less the window's: SDL keeps the window's position as
// the server last confirmed it, and asks the server for the pointer. A
// window shown under the pointer and then placed elsewhere still has the
// move SDL made of the pointer's entry queued, in the first place's terms.
bool cSdlWindow::TakePointer(int& x, int& y) {
  const std::string driver = VideoDriverName();
  if (!m_window || driver == "offscreen" || driver == "dummy") return false;
  // The pump brings pending moves into the queue so that the flush catches them too. Only motion
  // events are dropped; keys, buttons and window events stay queued.
  SDL_PumpEvents();
  SDL_FlushEvent(SDL_MOUSEMOTION);
  int screenX = 0, screenY = 0, left = 0, top = 0;
  SDL_GetGlobalMouseState(&screenX, &screenY);
  SDL_GetWindowPosition(Sdl(m_window), &left, &top);
  // Both positions are in desktop coordinates. With the window at x = 300, a pointer at 500 gives
  // 200, and one at 250 gives -50, left of the window.
  x = screenX - left;
  y = screenY - top;
  return true;
}

CursorHandle CreateArrowCursor() { return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW); }

void FreeCursor(CursorHandle cursor) {
  if (cursor) SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
}

void ShowCursor(CursorHandle cursor) {
  // Null needs its own branch: SDL_SetCursor with null only redraws the current cursor and would
  // not hide it.
  if (!cursor) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_SetCursor(static_cast<SDL_Cursor*>(cursor));
  SDL_ShowCursor(SDL_ENABLE);
}

std::string GetClipboardUtf8() {
  if (!SDL_HasClipboardText()) return "";
  char* text = SDL_GetClipboardText();
  if (!text) return "";
  // The text is copied before SDL's buffer is released. That buffer belongs to the caller and must
  // go back through SDL_free.
  std::string result = text;
  SDL_free(text);
  return result;
}

bool SetClipboardUtf8(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace platform
