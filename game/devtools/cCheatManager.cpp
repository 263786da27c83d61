/*
 * Recognises pointer slides while cheat mode is on and turns them into events of a scene object.
 * cCheatObject::Update asks the manager once per update; the manager compares the mouse button
 * with its previous state, notes where the slide began and names its direction on release. The
 * object then fires the matching event. Switching the mode on with an object creates the object
 * that drives all this.
 */
#include "devtools/cCheatManager.h"

#include <cmath>

#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "scene/cSceneManager.h"

namespace {

constexpr int kCtrlSummary = 2;  // the keyboard summary's "either Ctrl key"

}  // namespace

cCheatManager* GetCheatManager() { return cCheatManager::Instance(); }

void cCheatManager::SetCheatMode(bool enable, bool showMessage, bool createObject) {
  m_cheatMode = enable;
  if (enable && createObject) {
    if (!m_cheatObject) m_cheatObject = (new cCheatObject())->GetHandle();
  } else if (cGameObject* object = m_cheatObject.Get()) {
    // Reached by every call that does not both enable and ask for the object, so enabling without
    // it also removes an existing one.
    object->DeleteLater();
    m_cheatObject.Reset();
  }
  if (!enable) {
    m_lastGesture = kNone;
    if (!m_tracking) m_multi = false;
    // An upward multi slide may have left the input blocked, and with cheat mode off no gesture
    // could release it.
    if (cSceneManager* scene = cSceneManager::Existing()) scene->SetInputBlocked(false);
  }
  if (showMessage)
    ShowMessageOkWithCallback(u"Cheats", enable ? u"Cheat mode enabled." : u"Cheat mode disabled.",
                              SharedPtr<cObjectHandler>());
}

bool cCheatManager::IsCtrlOrDepth() {
  cInputManager* input = cInputManager::Existing();
  if (!input) return false;
  return input->GetPosition(cInputManager::kMouse).z != 0.0f ||
         input->GetState(cInputManager::kKeyboardSummary).IsDown(kCtrlSummary);
}

void cCheatManager::PointerPosition(float out[3]) {
  cSceneManager* scene = cSceneManager::Existing();
  const cVector3 origin = scene ? scene->GetPickRay().origin : cVector3();
  out[0] = origin.x;
  out[1] = origin.y;
  out[2] = origin.z;
}

// Gives a direction only in the update that sees the button released. The last gesture and the
// multi flag outlive that update and are cleared by the next one without a release.
int cCheatManager::Update(bool& multi) {
  if (!m_cheatMode) return kNone;
  cInputManager* input = cInputManager::Existing();
  if (!input) return kNone;
  const cInputDeviceState& mouse = input->GetState(cInputManager::kMouse);
  const bool down = mouse.IsDown(0);
  const bool wasDown = mouse.Previous()[0] != 0;
  const bool release = wasDown && !down;
  if (!release) {
    m_lastGesture = kNone;
    if (!m_tracking) m_multi = false;
  }
  if (down && !wasDown) PointerPosition(m_gestureStart);
  if (down) BeginGesture();
  if (!release) return kNone;
  const int code = ClassifyGesture();
  multi = m_multi;
  m_tracking = false;
  return code;
}

// Ctrl or depth may come in the middle of a press. The slide is then measured from that point and
// not from the press, and m_tracking keeps later updates from moving the start again.
void cCheatManager::BeginGesture() {
  if (!IsCtrlOrDepth()) return;
  m_multi = true;
  if (m_tracking) return;
  PointerPosition(m_gestureStart);
  m_tracking = true;
}

int cCheatManager::ClassifyGesture() {
  float now[3];
  PointerPosition(now);
  const float dx = now[0] - m_gestureStart[0];
  const float dy = now[1] - m_gestureStart[1];
  const float dz = now[2] - m_gestureStart[2];
  m_lastGesture = kNone;
  // Depth counts towards the length of the slide but not its direction.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= kMinSlide) return kNone;
  int code;
  // The larger axis wins and a tie counts as vertical: dx = 30 with dy = -40 is kDown, if longer
  // than kMinSlide.
  if (std::fabs(dy) < std::fabs(dx))
    code = dx > 0 ? kRight : kLeft;
  else
    code = dy > 0 ? kUp : kDown;
  m_lastGesture = code;
  if (m_multi && code == kUp) {
    if (cSceneManager* scene = cSceneManager::Existing()) scene->SetInputBlocked(!scene->IsInputBlocked());
  }
  return code;
}

cCheatObject::cCheatObject()
    : cGameObject("cheat_manager", nullptr),
      m_onMultyTouch(GetEventSlot("on_multy_touch")),
      m_onSlideLeft(GetEventSlot("on_slide_left")),
      m_onSlideRight(GetEventSlot("on_slide_right")),
      m_onSlideUp(GetEventSlot("on_slide_up")),
      m_onSlideDown(GetEventSlot("on_slide_down")) {
  cSceneManager* scene = GetSceneManager();
  scene->PostDeferred(this, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}

void cCheatObject::Update(float dt) {
  cGameObject::Update(dt);
  bool multi = false;
  const int code = GetCheatManager()->Update(multi);
  // Fired even when the slide was too short to have a direction, and before the slide event.
  if (multi) Fire(m_onMultyTouch);
  switch (code) {
    case cCheatManager::kLeft: Fire(m_onSlideLeft); break;
    case cCheatManager::kRight: Fire(m_onSlideRight); break;
    case cCheatManager::kUp: Fire(m_onSlideUp); break;
    case cCheatManager::kDown: Fire(m_onSlideDown); break;
    default: break;
  }
}

void cCheatObject::Fire(const SharedPtr<cObjectHandler>& slot) {
  // Held for the call: the handler may rebind its own event.
  const SharedPtr<cObjectHandler> handler = slot;
  if (handler) handler->Invoke(this);
}
