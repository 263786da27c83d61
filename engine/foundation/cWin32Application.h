#pragma once
// The application on this platform (the name is kept from the original
// design): the one window, single instance, window events, window placement
// for the graphics device, cursor, clipboard, title and the mouse speed
// factor. Everything here runs on the main thread, except GetTime.

#include <chrono>
#include <string>

#include "foundation/Delegate.h"
#include "foundation/ProgramEntry.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cApplication.h"
#include "platform/PlatformLock.h"
#include "platform/ScreenMap.h"
#include "platform/SdlWindow.h"

class cWin32Application : public cApplication, public cSingleton<cWin32Application> {
 public:
  using CloseHandler = cDelegate<void(bool)>;
  using DoubleClickHandler = cDelegate<void(int)>;
  // Receives every keyboard, text and mouse event the loop takes.
  using InputEventHandler = cDelegate<void(const platform::sEvent&)>;

  enum eDoubleClickButton { kLeft = 0, kMiddle = 1, kRight = 2 };

  cWin32Application();
  ~cWin32Application() override;

  double GetTime() override;
  void OnActivate() override;
  int RunLoop() override;

  // False when another copy runs (it was asked to come forward) or the window
  // cannot be made. `className` names the lock; `title` is UTF-8.
  bool CreateMainWindow(const cAppStartParams& params, const std::string& className, const std::string& title);
  // The private per-user folder that holds the single-instance lock. Until
  // set: the configuration's profile folder once it was loaded, else
  // GetUserFolder(class name).
  void SetUserFolder(const std::string& folder) { m_userFolder = folder; }

  bool SetWindowMode(int left, int top, int width, int height, bool fullScreen);
  bool IsFullScreen() const { return m_fullScreen; }
  // Shows the cursor at once (null hides it) and returns the previous one.
  platform::CursorHandle SetCursor(platform::CursorHandle cursor);
  platform::CursorHandle GetArrowCursor() const { return m_arrowCursor; }
  void SetMouseSpeed(float factor) { m_mouseSpeed = factor; }
  float GetMouseSpeed() const { return m_mouseSpeed; }
  void SetCloseHandler(const CloseHandler& handler) { m_closeHandler = handler; }
  // Button 0 left, 1 middle, 2 right.
  void SetDoubleClickHandler(int button, const DoubleClickHandler& handler);
  void SetInputEventHandler(const InputEventHandler& handler) { m_inputHandler = handler; }
  void SetTitle(const std::u16string& title);
  void SetTitleUtf8(const std::string& title);
  void GetClipboardText(std::u16string& out);

  // Last cursor position in pixels of the frame (the back buffer), the one
  // drawn under the pointer.
  void GetMousePosition(int& x, int& y) const {
    x = m_mouseX;
    y = m_mouseY;
  }
  // Last cursor position in window pixels, as the system gave it.
  void GetWindowMousePosition(int& x, int& y) const {
    x = m_windowMouseX;
    y = m_windowMouseY;
  }
  // Where the graphics device's last present put the frame in the window and
  // the game picture in the frame; the mouse is mapped through it.
  void SetScreenMap(const platform::sScreenMap& map);
  // That map with the window's own sizes.
  platform::sScreenMap GetScreenMap() const;
  // A window pixel to the frame pixel shown there, a frame pixel to the
  // window pixel that shows it, and a game point to that window pixel.
  void WindowToFrame(int& x, int& y) const;
  void FrameToWindow(int& x, int& y) const;
  void GameToWindow(int& x, int& y) const;
  // Whether the pointer was last seen inside the window.
  bool IsMouseInClient() const { return m_mouseInClient; }
  // The window has the keyboard focus. Drivers that never give focus (the
  // offscreen one) count as foreground until a focus event says otherwise.
  bool IsForeground() const;

  // Handles one event as the loop does; false when it ends the loop.
  bool HandleEvent(const platform::sEvent& event);
  // Handles every waiting event; false when one of them ended the loop.
  bool PumpEvents();
  platform::cSdlWindow& GetWindow() { return m_window; }

 private:
  bool AcquireSingleInstance(const std::string& className);
  void CheckRaiseRequest();
  void OnWindowEvent(const platform::sEvent& event);
  void OnFocus(bool gained);
  void OnClose();
  void OnMouseMove(const platform::sEvent& event);
  void OnMouseButton(const platform::sEvent& event);
  void PointerToFrame(int& x, int& y) const;
  void AskPointer();
  void RemapMouse();

  platform::cSdlWindow m_window;
  platform::cInstanceLock m_instanceLock;
  cAppStartParams m_startParams;
  std::string m_userFolder;
  platform::CursorHandle m_arrowCursor = nullptr;
  platform::CursorHandle m_currentCursor = nullptr;
  int m_screenWidth = 0;
  int m_screenHeight = 0;
  std::chrono::steady_clock::time_point m_clockStart;
  bool m_fullScreen = false;
  int m_mouseX = 0;
  int m_mouseY = 0;
  int m_windowMouseX = 0;
  int m_windowMouseY = 0;
  platform::sScreenMap m_screenMap;
  bool m_mouseInClient = true;
  int m_focusState = -1;  // -1 unknown, else the last focus event
  CloseHandler m_closeHandler;
  DoubleClickHandler m_doubleClickHandlers[3];
  InputEventHandler m_inputHandler;

  float m_mouseSpeed = 1.0f;
  bool m_hadMouseMove = false;
  float m_lastScaledX = 0;
  float m_lastScaledY = 0;
  bool m_warpPending = false;
  int m_warpX = 0;
  int m_warpY = 0;
};

cWin32Application* GetWin32Application();
