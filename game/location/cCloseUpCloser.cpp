/*
 * Decides when a close-up hides: on its close button or on a press outside its background. The
 * constructor finds both objects. OnCloseClicked, reached from the button's handler or from
 * ProcessInput, records a click in m_closeClicked; Update evaluates it and then clears it, so a
 * click must be recorded before the Update that is to act on it. m_armed lasts across updates, and
 * both ways of closing by mouse need it set.
 */
#include "location/cCloseUpCloser.h"

#include <algorithm>

#include "devtools/CheatMode.h"
#include "foundation/SharedPtr.h"
#include "foundation/cInputManager.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "minigame/cMinigameBase.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cBuildInfo.h"

namespace {

constexpr int kCloserKeyF5 = 0x3F;
constexpr float kCloserRectInset = 2.0f;

bool CloserRayHits(cGameObject* object) {
  return object && object->GetTransform().m_shape.HitTest(object->GetLocalPickRay());
}

cGamePanelBase* CloserPanel() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetPanel() : nullptr;
}

bool IsCloserOverPanel() {
  cGamePanelBase* panel = CloserPanel();
  return panel && panel->IsMouseOverInventory();
}

// World z, read from the translation row; OnCloseClicked treats the smaller value as nearer.
float CloserDepth(cGameObject* object) { return object->GetTransform().m_world.m[3][2]; }

// The ray's origin kept inside the visible screen, two units in.
cRay ClampedCloserRay(const cRay& ray) {
  cRay clamped = ray;
  cBuildInfo* info = GetBuildInfo();
  if (!info) return clamped;
  const sSceneRect& rect = info->GetSceneRect();
  // Taking min and max accepts a rect with swapped sides. With sides 0 and 1024, x is held between
  // 2 and 1022.
  const float left = static_cast<float>(std::min(rect.left, rect.right)) + kCloserRectInset;
  const float right = static_cast<float>(std::max(rect.left, rect.right)) - kCloserRectInset;
  const float bottom = static_cast<float>(rect.MinY()) + kCloserRectInset;
  const float top = static_cast<float>(rect.MaxY()) - kCloserRectInset;
  // An axis on which the inset leaves no room is skipped, since std::clamp is undefined when the
  // low bound exceeds the high one.
  if (left <= right) clamped.origin.x = std::clamp(clamped.origin.x, left, right);
  if (bottom <= top) clamped.origin.y = std::clamp(clamped.origin.y, bottom, top);
  return clamped;
}

bool IsCloserHelpBusy() {
  GameMainForm* screen = GetGameMainForm();
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  return help && help->IsTutorialActive();
}

// Pending phrases keep a close-up open unless the doll is the one speaking.
bool IsCloseBlockedBySpeech() {
  GameMainForm* screen = GetGameMainForm();
  cDialogManagerBase* dialogs = screen ? screen->GetDialogManager() : nullptr;
  if (dialogs && dialogs->HasPendingPhrases() && !dialogs->IsDollSpeaking()) return true;
  cGamePanelBase* panel = CloserPanel();
  return panel && panel->IsMenuOpen();
}

}  // namespace

cCloseUpCloser::cCloseUpCloser(cLocationForm* form) : m_form(form) {
  cGameObject* frame = form->FindChildRecursive("frame");
  if (frame) m_closeButton = frame->FindChildRecursive("close");
  if (m_closeButton) {
    const cGameObjectHandle formHandle = form->GetHandle();
    // The lambda holds a handle instead of this, so a click that arrives after the form has gone
    // finds no owner and does nothing.
    m_closeButton->SetEventHandler("on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([formHandle](cGameObject* clicked) {
                                     auto* owner = static_cast<cLocationForm*>(formHandle.Get());
                                     if (cCloseUpCloser* closer = owner ? owner->GetCloser() : nullptr)
                                       closer->OnCloseClicked(clicked);
                                   })));
    m_hasHandler = true;
  }
  // Buttons found by these fallbacks get no handler; m_hasHandler stays false and ProcessInput
  // polls them instead.
  if (!m_closeButton) m_closeButton = form->FindChildRecursive("c_close");
  if (!m_closeButton) m_closeButton = form->FindByPropertyRecursive("close_location", "true");
  FindBackground(frame);
}

// The first hit wins, in the order frame, named object, the form's children, its items.
// m_background is never null afterwards, and IsOutsidePressDue relies on that when it uses the
// pointer unchecked.
void cCloseUpCloser::FindBackground(cGameObject* frame) {
  if (frame) m_background = frame->FindByPropertyRecursive("background", "true");
  if (!m_background) m_background = m_form->FindObject("background");
  if (!m_background) m_background = m_form->FindChildByProperty("background", "true");
  for (cGameObject* item : m_form->GetItems()) {
    if (m_background) break;
    m_background = item->FindChildByProperty("background", "true");
  }
  // Without a shape, presses outside it never close the close-up.
  if (!m_background) m_background = new cGameObject("fake background", m_form->GetSceneRoot() ? m_form->GetSceneRoot() : m_form);
}

bool cCloseUpCloser::ProcessInput() {
  cInputManager* input = GetInputManager();
  if (!input) return false;
  const cInputDeviceState& mouse = input->GetState(cInputManager::kMouse);
  // Disarms only when the button is up both now and in the previous state, so the frame of a
  // release still finds the closer armed.
  if (!mouse.IsDown(0) && mouse.Previous()[0] == 0) m_armed = false;
  // With a handler, clicks arrive through on_click, and only the disarming above is needed here.
  if (m_hasHandler) return false;
  if (!m_closeButton || !m_closeButton->GetProperties().IsEffectiveVisible() || !CloserRayHits(m_closeButton) ||
      IsCloserOverPanel())
    return false;
  GameMainForm* screen = GetGameMainForm();
  // Only the innermost location reacts, so a form beneath an open close-up leaves its own button
  // alone.
  if (!screen || screen->GetInnermostLocation() != m_form) return false;
  const std::string cursor = GetStringProperty(m_closeButton, "cursor");
  if (cCursorManagerBase* cursors = screen->GetCursorManager(); cursors && !cursor.empty())
    cursors->RequestCursorName(cursor);
  if (mouse.IsPressed(0)) OnCloseClicked(m_closeButton);
  // The result is false even after a click; the click reaches Update through m_closeClicked.
  return false;
}

// Records the click first and takes it back only if the object clicked last also lies under the
// ray and is no farther away. With the button at depth 5, a last click at depth 3 or 5 cancels the
// close and one at depth 8 does not. A null object still records the click, although the result is
// false.
bool cCloseUpCloser::OnCloseClicked(cGameObject* object) {
  m_closeClicked = true;
  if (!object) return false;
  cGameObject* last = m_form->GetLogic().GetLastClicked();
  if (!last) return true;
  if (object == last || !CloserRayHits(last) || CloserDepth(last) > CloserDepth(object)) return true;
  // Something nearer was clicked on top of the button.
  m_closeClicked = false;
  return false;
}

bool cCloseUpCloser::Update(float) {
  m_inside = true;
  bool closed = false;
  // The first update only sets m_updated and closes nothing. A form without a parent location
  // never closes here.
  if (m_updated && m_form->GetParentLocation() && !IsCloserHelpBusy() && !g_activeMinigame) {
    RefreshCloseButtonState();
    cGameLogic& logic = m_form->GetLogic();
    const bool pressed = logic.HasPendingPress();
    const std::string& clicked = logic.GetClickedPath();
    // A press on nothing or on the background arms the closer. One on another object does not, but
    // it leaves an m_armed that is already set.
    if ((pressed || m_closeClicked) && (clicked.empty() || clicked == "background")) m_armed = true;
    if (m_closeButton && m_closeButton->GetProperties().IsEffectiveVisible() && m_closeButton == logic.GetLastClicked())
      m_armed = true;
    // Called even when the button was clicked, because it also updates m_inside.
    const bool outside = IsOutsidePressDue(pressed);
    const bool buttonClick = m_closeButton && CloserRayHits(m_closeButton) && m_closeClicked && m_armed;
    if ((buttonClick || outside) && !IsCloseBlockedBySpeech()) {
      // A true result means a close was due, not that the form hid: over the inventory, or in a
      // state other than gfsWorking, Hide is skipped.
      if (!IsCloserOverPanel() && m_form->GetState() == gfsWorking) m_form->Hide();
      closed = true;
    }
  }
  m_updated = true;
  // A click counts for one update only, even when the block above was skipped.
  m_closeClicked = false;
  return closed;
}

// A nested close-up keeps the button disabled until it has closed.
void cCloseUpCloser::RefreshCloseButtonState() {
  if (!m_closeButton) return;
  const bool nestedOpen = m_form->GetOpenCloseUp() != nullptr;
  if (nestedOpen && m_closeButton->IsEnabled()) m_closeButton->SetEnabled(false);
  if (!nestedOpen && !m_closeButton->IsEnabled()) m_closeButton->SetEnabled(true);
}

bool cCloseUpCloser::IsOutsidePressDue(bool pressed) {
  cSceneManager* scene = GetSceneManager();
  if (!scene) return false;
  const cRay saved = scene->GetPickRay();
  // The hit test works from the scene's pick ray, so the clamped ray is installed for it and the
  // saved one put back before returning. A pointer at the very edge of the screen is thus tested
  // two units further in.
  scene->SetPickRay(ClampedCloserRay(saved));
  bool due = false;
  // Pointing outside while armed is enough to clear m_inside; closing also takes a press in this
  // update.
  if (m_background->GetTransform().m_shape.IsValid() && !CloserRayHits(m_background) && m_armed) {
    m_inside = false;
    due = pressed;
  }
  cInputManager* input = GetInputManager();
  // In cheat mode this key makes a close due without arming, a press or a valid background shape.
  if (IsCheatMode() && input && input->GetState(cInputManager::kKeyboard).IsPressed(kCloserKeyF5)) due = true;
  scene->SetPickRay(saved);
  return due;
}
