#pragma once
// Keyboard scan codes and game controllers behind plain C++ types. The engine
// keeps DirectInput's scan codes (DIK) as its key numbers, so saved key codes
// and game code stay the same on every platform.

#include <cstdint>

namespace platform {

// DirectInput scan code for an SDL scan code; 0 when the key has none.
int SdlScancodeToDik(int sdlScancode);
// SDL scan code for a DirectInput scan code; 0 when none maps to it.
int DikToSdlScancode(int dik);

// Game controllers, in the order the system lists them.
struct sJoystickState {
  int axisX = 0;        // raw, -32768 ... 32767
  int axisY = 0;
  uint32_t buttons = 0; // bit n set while button n (0 to 31) is down
};

class cJoysticks {
 public:
  static constexpr int kMax = 4;

  cJoysticks() = default;
  ~cJoysticks() { Close(); }
  cJoysticks(const cJoysticks&) = delete;
  cJoysticks& operator=(const cJoysticks&) = delete;

  // Starts the joystick subsystem and opens at most kMax devices; returns how
  // many were opened.
  int Open();
  void Close();
  int Count() const { return m_count; }
  // Current state of device `index`; false when it is gone.
  bool Read(int index, sJoystickState& out) const;

 private:
  void* m_devices[kMax] = {};
  int m_count = 0;
};

// Virtual controllers for tests: attached devices appear in cJoysticks::Open.
// Returns the device index or -1.
int AttachVirtualJoystick(int axes, int buttons);
bool DetachVirtualJoystick(int deviceIndex);
// The device must be open (cJoysticks::Open); the value shows after the next
// event poll.
bool SetVirtualJoystickAxis(int deviceIndex, int axis, int value);
bool SetVirtualJoystickButton(int deviceIndex, int button, bool down);

}  // namespace platform
