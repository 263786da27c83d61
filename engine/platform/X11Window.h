#pragma once
// What the X server itself says about an SDL window. SDL records the size it
// asked for: with no window manager a full-screen request changes nothing on
// the server while SDL reports the screen's size. Each call is false when the
// window is not an X11 one.

namespace platform {

// The window's size in pixels as the server has it.
bool GetX11WindowSize(void* sdlWindow, int& width, int& height);
// Whether a window manager runs on the window's screen (one that can act on
// full-screen requests).
bool HasX11WindowManager(void* sdlWindow, bool& running);

}  // namespace platform
