#include "foundation/cInputManager.h"

#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/cWin32Application.h"

namespace {

// Keypad keys whose character comes once per press: 0-9, decimal, divide.
constexpr int kKeypadDik[12] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x53, 0xB5};
constexpr int kEntryCounts[cInputManager::kSlotCount] = {255, 4, 5, 15, 15, 15, 15, 255};
constexpr uint8_t kDown = 0x80;

cWin32Application* LiveApplication() { return cWin32Application::Existing(); }

}  // namespace

cInputManager* GetInputManager() { return cInputManager::Instance(); }

void cInputDeviceState::Swap() {
  m_current = 1 - m_current;
  std::memcpy(m_buffers[m_current], m_buffers[1 - m_current], kMaxEntries);
}

void cInputDeviceState::Clear() {
  std::memset(m_buffers, 0, sizeof(m_buffers));
  m_changed = false;
}

// ---- mouse device ----

bool cDirectInputDevice::CursorTest() const {
  cWin32Application* app = LiveApplication();
  if (!app || !app->IsActive()) return false;
  if (!m_windowCheck) return true;
  return app->IsMouseInClient();
}

void cDirectInputDevice::OnButton(int entry, bool down) {
  if (entry < 0 || entry > 3) return;
  m_held[entry] = down ? kDown : 0;
  if (m_inactive || !CursorTest()) return;
  // A release leaves the latch: the frame clears it.
  if (down) m_latch[entry] = kDown;
  m_dataReady = true;
}

void cDirectInputDevice::OnMotion(int dx, int dy) {
  if (m_inactive || !CursorTest()) return;
  m_dx += static_cast<float>(dx);
  m_dy += static_cast<float>(dy);
  m_dataReady = true;
}

void cDirectInputDevice::OnWheel(int notches) {
  if (m_inactive || !CursorTest()) return;
  m_dz += static_cast<float>(notches * cInputManager::kWheelStep);
  m_dataReady = true;
}

bool cDirectInputDevice::TakeDataReady() {
  bool ready = m_dataReady;
  m_dataReady = false;
  return ready;
}

// ---- manager ----

cInputManager::cInputManager() {
  for (int i = 0; i < kSlotCount; ++i) m_states[i].m_entryCount = kEntryCounts[i];
}

cInputManager::~cInputManager() {
  if (cWin32Application* app = LiveApplication()) {
    app->RemoveActivationListener(MakeDelegate(this, &cInputManager::OnActivationChanged));
    if (m_initialised) {
      app->SetInputEventHandler(cWin32Application::InputEventHandler());
      for (int b = 0; b < 3; ++b) app->SetDoubleClickHandler(b, cWin32Application::DoubleClickHandler());
    }
  }
}

bool cInputManager::Init(bool useControllers) {
  cWin32Application* app = GetWin32Application();
  if (!app->GetWindow().IsCreated()) {
    DK_ERROR("Input needs the main window");
    return false;
  }
  for (int b = 0; b < 3; ++b) app->SetDoubleClickHandler(b, MakeDelegate(this, &cInputManager::OnDoubleClick));
  app->SetInputEventHandler(MakeDelegate(this, &cInputManager::OnPlatformEvent));
  platform::StartTextInput();
  if (useControllers) {
    int count = m_joysticks.Open();
    if (count > 0) DK_LOG("Game controllers: %d", count);
  }
  int x, y;
  app->GetMousePosition(x, y);
  m_positions[kMouse] = {static_cast<float>(x), static_cast<float>(y), 0};
  // Before the loop runs the application is not active yet, and the loop's
  // start makes it active without telling listeners: only a running loop's
  // state counts, or the mouse would stay deaf for the whole game.
  m_mouse.m_inactive = app->IsRunning() && !app->IsActive();
  app->AddActivationListener(MakeDelegate(this, &cInputManager::OnActivationChanged));
  m_initialised = true;
  return true;
}

void cInputManager::OnActivationChanged(bool active) { m_mouse.m_inactive = !active; }

void cInputManager::OnDoubleClick(int button) {
  // Handler indices 0 left, 1 middle, 2 right; codes use the mouse entries.
  static const int kCode[3] = {512, 514, 513};
  if (button >= 0 && button < 3) m_lastDoubleClick = kCode[button];
}

int cInputManager::KeypadIndex(int dik) {
  for (int i = 0; i < 12; ++i) {
    if (kKeypadDik[i] == dik) return i;
  }
  return -1;
}

void cInputManager::OnPlatformEvent(const platform::sEvent& event) {
  using platform::eEventType;
  switch (event.type) {
    case eEventType::KeyDown:
    case eEventType::KeyUp:
      OnKey(event);
      break;
    case eEventType::TextInput:
      OnText(event.text);
      break;
    case eEventType::MouseMotion:
      m_mouse.OnMotion(event.dx, event.dy);
      break;
    case eEventType::MouseButtonDown:
    case eEventType::MouseButtonUp:
      m_mouse.OnButton(event.button, event.type == eEventType::MouseButtonDown);
      break;
    case eEventType::MouseWheel:
      m_mouse.OnWheel(event.wheel);
      break;
    default:
      break;
  }
}

void cInputManager::OnKey(const platform::sEvent& event) {
  int dik = event.scanCode;
  if (dik <= 0 || dik > 255) {
    m_pendingKey = -1;
    return;
  }
  if (event.type == platform::eEventType::KeyUp) {
    m_keyDown[dik] = false;
    // A key's text comes before its release: text after it (a paste, an
    // input method) belongs to no key.
    if (m_pendingKey == dik) m_pendingKey = -1;
    return;
  }
  m_pendingKey = dik;
  m_pendingRepeat = event.repeat;
  if (event.repeat) return;
  m_keyDown[dik] = true;
  m_keyLatch[dik] = true;
  // A key without text this time (another shift state) must not keep the old one.
  m_keyText[dik].clear();
}

void cInputManager::OnText(const std::string& utf8) {
  std::u16string text;
  Utf8ToWide(utf8, text);
  int key = m_pendingKey;
  m_pendingKey = -1;
  // The system's own repeat of a held key is not typing: the edit box
  // repeats held keys at its own pace. A keypad key types once per press.
  if (key >= 0 && m_pendingRepeat) {
    if (KeypadIndex(key) < 0) m_keyText[key] = text;
    return;
  }
  if (key >= 0 && KeypadIndex(key) < 0) m_keyText[key] = text;
  m_typed += text;
}

void cInputManager::PublishTypedText() {
  // What nobody read in its frame is gone: a box shown later does not fill
  // with keys typed while it was away.
  m_frameTyped = std::move(m_typed);
  m_typed.clear();
}

bool cInputManager::GetTypedText(std::u16string& out, size_t* fresh) {
  out = m_frameTyped;
  if (fresh) *fresh = out.size();
  const cInputDeviceState& keys = m_states[kKeyboard];
  for (int sc = 0; sc < 256; ++sc) {
    if (keys.Current()[sc] && !m_keyPressedInFrame[sc] && KeypadIndex(sc) < 0) out += m_keyText[sc];
  }
  return !out.empty();
}

bool cInputManager::Update(float) {
  UpdateKeyboard();
  UpdateMouse();
  UpdateControllers();
  cWin32Application* app = LiveApplication();
  int x = 0, y = 0;
  if (app) app->GetMousePosition(x, y);
  m_positions[kMouse] = {static_cast<float>(x), static_cast<float>(y), 0};
  m_positions[kMousePosition] = m_positions[kMouse];
  m_anyInput = false;
  for (const cInputDeviceState& state : m_states) m_anyInput = m_anyInput || state.m_changed;
  return true;
}

void cInputManager::UpdateKeyboard() {
  cInputDeviceState& keys = m_states[kKeyboard];
  keys.Swap();
  uint8_t* cur = keys.Current();
  for (int sc = 0; sc < 256; ++sc) {
    cur[sc] = (m_keyDown[sc] || m_keyLatch[sc]) ? kDown : 0;
    m_keyPressedInFrame[sc] = m_keyLatch[sc];
    m_keyLatch[sc] = false;
  }
  PublishTypedText();
  keys.m_changed = std::memcmp(cur, keys.Previous(), 255) != 0;

  cInputDeviceState& summary = m_states[kKeyboardSummary];
  summary.Swap();
  uint8_t* sum = summary.Current();
  sum[0] = (cur[0x1C] || cur[0x9C]) ? 1 : 0;
  sum[1] = (cur[0x38] || cur[0xB8]) ? 1 : 0;
  sum[2] = (cur[0x1D] || cur[0x9D]) ? 1 : 0;
  sum[3] = (cur[0x2A] || cur[0x36]) ? 1 : 0;
  summary.m_changed = std::memcmp(sum, summary.Previous(), 4) != 0;
  bool any = false;
  for (int sc = 0; sc < 256; ++sc) any = any || cur[sc] != 0;
  sum[255] = any ? 1 : 0;
}

void cInputManager::UpdateMouse() {
  cInputDeviceState& mouse = m_states[kMouse];
  mouse.m_changed = m_mouse.TakeDataReady();
  mouse.Swap();
  uint8_t* cur = mouse.Current();
  for (int b = 0; b < 4; ++b) cur[b] = (m_mouse.m_latch[b] & kDown) ? 1 : 0;
  float mx = std::trunc(m_mouse.m_dx);
  float my = std::trunc(m_mouse.m_dy);
  float mz = std::trunc(m_mouse.m_dz);
  if (m_mouse.CursorTest()) {
    // Start the next frame from what is held now.
    std::memcpy(m_mouse.m_latch, m_mouse.m_held, sizeof(m_mouse.m_latch));
    m_mouse.m_dx = m_mouse.m_dy = m_mouse.m_dz = 0;
  } else {
    m_mouse.m_dx -= mx;
    m_mouse.m_dy -= my;
    m_mouse.m_dz -= mz;
  }
  m_axes[kMouse] = {mx, my, mz};
  if (m_mouse.m_dz != 0) mouse.m_changed = true;
}

int cInputManager::ScaleAxis(int raw) {
  double v = std::fmax(-1.0, std::fmin(1.0, raw / 32767.0));
  double magnitude = std::fabs(v);
  if (magnitude <= 0.1) return 0;
  double scaled = (magnitude - 0.1) / 0.9 * 10.0;
  return static_cast<int>(std::lround(std::copysign(scaled, v)));
}

void cInputManager::UpdateControllers() {
  cWin32Application* app = LiveApplication();
  bool active = app && app->IsActive();
  for (int i = 0; i < m_joysticks.Count(); ++i) {
    int slot = kFirstController + i;
    cInputDeviceState& state = m_states[slot];
    if (!active) {
      // A foreground device gives nothing while the program is in the background.
      state.Clear();
      m_axes[slot] = {};
      continue;
    }
    // A failed read leaves the slot as it was.
    platform::sJoystickState joy;
    if (!m_joysticks.Read(i, joy)) continue;
    m_axes[slot] = {static_cast<float>(ScaleAxis(joy.axisX)), static_cast<float>(ScaleAxis(joy.axisY)), 0};
    state.Swap();
    uint8_t* cur = state.Current();
    bool any = false;
    for (int b = 0; b < 32; ++b) {
      cur[b] = (joy.buttons >> b) & 1 ? kDown : 0;
      if (b < 16) any = any || cur[b] != 0;
    }
    // Controllers never raise the changed flag: they do not count as any input.
    cur[255] = any ? 1 : 0;
  }
}

bool IsPrimaryButtonPressed() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsPressed(0);
}

bool IsPrimaryButtonReleased() {
  cInputManager* input = GetInputManager();
  return input && input->GetState(cInputManager::kMouse).IsReleased(0);
}
