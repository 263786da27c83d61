#pragma once
// What a player does, as the window's events: each call builds the platform
// event SDL would give and hands it to cWin32Application::HandleEvent, so
// scripted input (the "-input" timeline, the game test bench) reaches the
// game exactly as a real mouse and keyboard do.

#include <string>

namespace playerinput {

// Mouse buttons as the input layer numbers them.
constexpr int kLeftButton = 0, kRightButton = 1;

// A point of the game rectangle (1024 x 768) to the window pixel that shows
// it, through the game viewport and the present, as the real mouse maps back.
void GameToWindow(int& x, int& y);
// The pointer to the window pixel that shows the game point (x, y), with the
// movement from where it was: a timeline replays alike in any window.
void MoveMouse(int x, int y);
// The pointer to a window pixel, as the system reports a move there.
void MoveWindowMouse(int x, int y);
// A button down or up where the pointer stands. A second press of the same
// button within 0.5 s (application clock) and 32 pixels is a double click,
// as SDL counts them.
void MouseButton(int button, bool down);
// Forgets the last press, so that a new run counts no double click from it.
void ResetClicks();
// A key down or up by its DirectInput scan code.
void Key(int scanCode, bool down);
// Typed text (UTF-8) that no key press announced.
void Text(const std::string& utf8);
// The window's close button: the close handler's answer, or, without one,
// the end of the run (the game saves as on any quit).
void Close();

}  // namespace playerinput
