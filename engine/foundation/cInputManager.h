#pragma once
// Per-frame snapshot of keyboard, mouse and game controllers. The window's
// event loop feeds keys and mouse events in as they come; Update, once per
// frame, turns them into eight device slots that the rest of the system reads.
// A control is named slot * 256 + index:
//   0 keyboard by DirectInput scan code (0x80 while down)
//   1 keyboard summary: 0 Enter, 1 Alt, 2 Ctrl, 3 Shift, 255 any key
//   2 mouse buttons: 0 left, 1 right, 2 middle, 3 fourth; axes = movement, wheel
//   3..6 game controllers: 0..31 buttons (0x80), 255 any of 0..15; axes x, y
//   7 no entries; its position copies the mouse position
// A press and release between two frames still shows as down for one frame.

#include <cstdint>
#include <string>

#include "foundation/SingletoneBase.h"
#include "platform/SdlInput.h"
#include "platform/SdlWindow.h"

struct cInputDeviceState {
  static constexpr int kMaxEntries = 256;

  uint8_t* Current() { return m_buffers[m_current]; }
  uint8_t* Previous() { return m_buffers[1 - m_current]; }
  const uint8_t* Current() const { return m_buffers[m_current]; }
  const uint8_t* Previous() const { return m_buffers[1 - m_current]; }
  bool IsDown(int index) const { return Current()[index & 255] != 0; }
  // Down in this frame and not in the one before.
  bool IsPressed(int index) const {
    int i = index & 255;
    return Current()[i] != 0 && Current()[i] != Previous()[i];
  }
  bool IsReleased(int index) const {
    int i = index & 255;
    return Current()[i] == 0 && Previous()[i] != 0;
  }
  // The current buffer becomes the previous one; the new current starts as a copy.
  void Swap();
  void Clear();

  uint8_t m_buffers[2][kMaxEntries] = {};
  int m_current = 0;
  bool m_changed = false;
  int m_entryCount = 0;
};

struct cInputVector {
  float x = 0, y = 0, z = 0;
};

// The mouse as DirectInput's buffered device gave it: buttons latched between
// frames, movement accumulated, nothing taken while the program is inactive or
// the pointer is outside the window. Fed on the main thread, so no lock.
class cDirectInputDevice {
 public:
  void OnButton(int entry, bool down);
  void OnMotion(int dx, int dy);
  void OnWheel(int notches);
  // Whether events count now: active, and the pointer inside the window.
  bool CursorTest() const;
  // Consumes the data-ready flag.
  bool TakeDataReady();

  uint8_t m_latch[4] = {};
  uint8_t m_held[4] = {};
  float m_dx = 0, m_dy = 0, m_dz = 0;
  bool m_inactive = false;
  bool m_windowCheck = true;
  bool m_dataReady = false;
};

class cInputManager : public cSingleton<cInputManager> {
 public:
  static constexpr int kSlotCount = 8;
  static constexpr int kKeyboard = 0, kKeyboardSummary = 1, kMouse = 2, kFirstController = 3, kMousePosition = 7;
  static constexpr int kWheelStep = 120;

  cInputManager();
  ~cInputManager() override;

  // Hooks into the main window's events and opens up to four controllers
  // when asked. False when there is no main window.
  bool Init(bool useControllers);
  // The frame's snapshot; dt is not used.
  bool Update(float dt);
  // The characters of this frame: first those typed since the frame before,
  // in the order typed (keys pressed, keypad keys once per press, text no
  // key announced), then once each of the keys held down from an earlier
  // frame, in scan-code order. `fresh`, when given, receives how many lead as
  // newly typed: a control holds back only the held keys' part. True when
  // any character came out.
  bool GetTypedText(std::u16string& out, size_t* fresh = nullptr);
  // The text typed since the last frame becomes this frame's; Update does
  // it, and so does a test that sets the key states by hand.
  void PublishTypedText();

  cInputDeviceState& GetState(int slot) { return m_states[slot & 7]; }
  const cInputDeviceState& GetState(int slot) const { return m_states[slot & 7]; }
  cInputVector& GetAxes(int slot) { return m_axes[slot & 7]; }
  cInputVector& GetPosition(int slot) { return m_positions[slot & 7]; }
  // 512 left, 513 right, 514 middle; 0 before the first one.
  int GetLastDoubleClick() const { return m_lastDoubleClick; }
  void ClearLastDoubleClick() { m_lastDoubleClick = 0; }
  bool AnyInput() const { return m_anyInput; }
  cDirectInputDevice& GetMouseDevice() { return m_mouse; }
  int ControllerCount() const { return m_joysticks.Count(); }

  // From the window's loop.
  void OnPlatformEvent(const platform::sEvent& event);
  void OnActivationChanged(bool active);
  void OnDoubleClick(int button);

  // A stick axis in -32768..32767 as the game reads it: -10..10, 10 % dead zone.
  static int ScaleAxis(int raw);

 private:
  void UpdateKeyboard();
  void UpdateMouse();
  void UpdateControllers();
  void OnKey(const platform::sEvent& event);
  void OnText(const std::string& utf8);
  static int KeypadIndex(int dik);

  cDirectInputDevice m_mouse;
  cInputDeviceState m_states[kSlotCount];
  cInputVector m_axes[kSlotCount];
  cInputVector m_positions[kSlotCount];
  int m_lastDoubleClick = 0;
  bool m_anyInput = false;
  bool m_initialised = false;
  platform::cJoysticks m_joysticks;

  // Keyboard as events gave it: keys down now, keys pressed since the last
  // frame (and those of this frame), and the text each key produced last.
  bool m_keyDown[256] = {};
  bool m_keyLatch[256] = {};
  bool m_keyPressedInFrame[256] = {};
  std::u16string m_keyText[256];
  int m_pendingKey = -1;          // the key whose text input comes next
  bool m_pendingRepeat = false;
  // Text typed since the last frame in arrival order, and that of this frame.
  // Keys rolled one into the next overlap, so the order of arrival, not the
  // keys down, keeps what was typed whole.
  std::u16string m_typed;
  std::u16string m_frameTyped;
};

cInputManager* GetInputManager();
// The primary (left) mouse button went down in this frame; false without an
// input manager. No button swap on this platform: the primary button is 0.
bool IsPrimaryButtonPressed();
// The primary button came up in this frame.
bool IsPrimaryButtonReleased();
