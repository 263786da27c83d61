/*
 * Keeps one direct child focused and moves that focus from keyboard and stick input. OnInput
 * handles navigation first and the accept control second, so a direction and an accept in the same
 * call press the newly focused child. Every move goes through SetFocus, which swaps the clips and
 * invokes the "on_set_focus" handler. The focused child is a raw pointer, which CheckFocusedChild
 * and IndexOf compare with the current children to notice that it has left.
 */
#include "scene/cGameFocusGroup.h"

#include <cmath>

#include "foundation/PropertyBinding.h"
#include "foundation/cInputManager.h"
#include "scene/cObjectHandler.h"

namespace {

// The facades gain their clip operations with the animation player; until
// then these do nothing and nothing counts as playing.
template <class Facade>
void PlayOn(Facade& facade, const std::string& name) {
  // The test is made at compile time, so a facade without Play still compiles and the call simply
  // drops out.
  if constexpr (requires { facade.Play(name); }) facade.Play(name);
}

template <class Facade>
bool AnyPlayingOn(Facade& facade) {
  if constexpr (requires { facade.IsAnyPlaying(); })
    return facade.IsAnyPlaying();
  else
    return false;
}

// The on-screen centre: the world box's, or the world position for an object
// without bounds (no model).
cVector3 ScreenCenter(cGameObject* object) {
  cTransform& transform = object->GetTransform();
  if (transform.m_localBounds.IsEmpty()) return transform.m_world.GetTranslation();
  transform.UpdateWorldBounds();
  return transform.m_worldBounds.Center();
}

}  // namespace

cGameFocusGroup::cGameFocusGroup(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent) {
  cBindingTable& bindings = GetProperties().GetBindings();
  BindBoolProperty(bindings, "loop", m_loop);
  BindBoolProperty(bindings, "free_control", m_freeControl);
  BindFloatProperty(bindings, "max_dist", m_maxDist);
  BindStringPropertyMethods(bindings, "focus", this, nullptr, &cGameFocusGroup::SetFocusName);
  BindBoolPropertyMethods(bindings, "vertical", this, nullptr, &cGameFocusGroup::SetVertical);
}

void cGameFocusGroup::PlayState(cGameObject* object, const char* name) {
  const std::string clip(name);
  PlayOn(object->GetMotion(), clip);
  PlayOn(object->GetAnimation(), clip);
}

bool cGameFocusGroup::IsAnimating(cGameObject* object) {
  return AnyPlayingOn(object->GetAnimation()) || AnyPlayingOn(object->GetMotion());
}

bool cGameFocusGroup::CanFocus(const cGameObject* child) {
  if (!child || !child->IsVisible() || !child->IsEnabled()) return false;
  // Only the exact text "true" bars the child; "1" or "True" does not.
  return GetStringProperty(const_cast<cGameObject*>(child), "not_focused") != "true";
}

// Compares addresses only, so it can be given a pointer to a child that no longer exists.
int cGameFocusGroup::IndexOf(const cGameObject* child) const {
  const std::vector<cGameObject*>& children = GetChildren();
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i] == child) return static_cast<int>(i);
  return -1;
}

// The focused child may have been deleted or moved elsewhere: the focus then
// moves on from where it sat, wrapping only with "loop".
void cGameFocusGroup::CheckFocusedChild() {
  if (!m_focused) return;
  int index = IndexOf(m_focused);
  if (index >= 0) {
    m_focusedIndex = index;
    return;
  }
  m_focused = nullptr;
  // The children behind the lost one have moved up, so its old index now holds its successor: with
  // A, B, C and B removed, index 1 is C. If C was the one removed, index 2 is past the end and
  // only "loop" goes on, from A.
  int start = m_focusedIndex;
  const int count = static_cast<int>(GetChildren().size());
  for (int i = start < 0 ? 0 : start; i < count; ++i)
    if (SetFocus(GetChildren()[i])) return;
  if (m_loop) FocusFrom(0, 1);
}

void cGameFocusGroup::OnLoaded() {
  PlayState(this, "normal");
  // The property may have been set before the child existed, so the kept name is looked up again
  // now.
  SetFocus(FindChild(m_focusName));
}

void cGameFocusGroup::SetFocusName(const std::string& name) {
  m_focusName = name;
  SetFocus(FindChild(name));
}

void cGameFocusGroup::SetVertical(const bool& vertical) {
  m_keysEnabled = true;
  m_acceptControl = kAcceptEnter;
  SetKeys(vertical ? kKeyUp : kKeyLeft, vertical ? kKeyDown : kKeyRight);
}

void cGameFocusGroup::SetKeys(int previousKey, int nextKey) {
  m_previousKey = previousKey;
  m_nextKey = nextKey;
}

bool cGameFocusGroup::SetFocus(cGameObject* child) {
  // Must come first: the lines below play clips on m_focused, which is only valid while it is
  // still among the children.
  if (m_focused && IndexOf(m_focused) < 0) m_focused = nullptr;
  if (!child || !CanFocus(child)) {
    if (child && child == m_focused) PlayState(child, "normal");
    if (!child || child == m_focused) m_focused = nullptr;
    return false;
  }
  // Focusing the child that already has the focus is not filtered out: it plays "normal", then
  // "focused", and the handler is invoked again.
  if (m_focused) PlayState(m_focused, "normal");
  m_focused = child;
  m_focusedIndex = IndexOf(child);
  // A disabled group still moves its focus but shows no clip; OnEnabledChanged plays "focused"
  // once the group is enabled.
  if (IsEnabled()) PlayState(child, "focused");
  if (SharedPtr<cObjectHandler> handler = GetEventSlot("on_set_focus")) handler->Invoke(child);
  return true;
}

// Tries SetFocus from `start` in steps of `step` until one succeeds.
void cGameFocusGroup::FocusFrom(int start, int step) {
  const int count = static_cast<int>(GetChildren().size());
  // A refused candidate other than the focused child leaves the focus alone, so a scan that finds
  // nobody changes nothing.
  for (int i = start; i >= 0 && i < count; i += step)
    if (SetFocus(GetChildren()[i])) return;
}

void cGameFocusGroup::FocusNext() {
  CheckFocusedChild();
  if (!m_focused) {
    FocusFrom(0, 1);
    return;
  }
  cGameObject* before = m_focused;
  FocusFrom(IndexOf(m_focused) + 1, 1);
  // An unchanged focus means nobody further on could take it. With three children and the last one
  // focused, the scan from index 3 tries nothing; "loop" then scans from 0, and without it the
  // focus stays.
  if (m_focused != before || !m_loop) return;
  FocusFrom(0, 1);
}

void cGameFocusGroup::FocusPrevious() {
  CheckFocusedChild();
  const int last = static_cast<int>(GetChildren().size()) - 1;
  if (!m_focused) {
    FocusFrom(last, -1);
    return;
  }
  cGameObject* before = m_focused;
  FocusFrom(IndexOf(m_focused) - 1, -1);
  if (m_focused != before || !m_loop) return;
  FocusFrom(last, -1);
}

bool cGameFocusGroup::FocusDirection(int direction) {
  CheckFocusedChild();
  if (!m_focused) {
    FocusNext();
    return true;
  }
  const cVector3 from = ScreenCenter(m_focused);
  // Starting at "max_dist" makes it an exclusive limit on the weighted distance computed below.
  float best = m_maxDist;
  cGameObject* bestChild = nullptr;
  for (cGameObject* child : GetChildren()) {
    if (child == m_focused || !CanFocus(child)) continue;
    const cVector3 to = ScreenCenter(child);
    float dx = from.x - to.x;
    float dy = from.y - to.y;
    // Each child belongs to exactly one direction, that of its larger offset, with ties going to
    // up or down. From (0, 0) to (10, 30), dx is -10 and dy is -30, so the child lies up; dx then
    // doubles to -20 and the distance is about 36, within the default 60.
    int side = std::fabs(dy) < std::fabs(dx) ? (dx > 0 ? fdLeft : fdRight) : (dy > 0 ? fdDown : fdUp);
    if (side != direction) continue;
    // Off-axis distance counts double, so the child straight ahead wins.
    if (direction == fdUp || direction == fdDown)
      dx *= 2.0f;
    else
      dy *= 2.0f;
    float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best) {
      best = distance;
      bestChild = child;
    }
  }
  if (!bestChild) return false;
  SetFocus(bestChild);
  return true;
}

bool cGameFocusGroup::StickToward(cInputManager& input, int key) const {
  const cInputVector& stick = input.GetAxes(cInputManager::kFirstController);
  switch (key) {
    case kKeyLeft: return stick.x < 0;
    case kKeyRight: return stick.x > 0;
    case kKeyUp: return stick.y < 0;
    case kKeyDown: return stick.y > 0;
    default: return false;
  }
}

void cGameFocusGroup::ListInput(cInputManager& input) {
  const cInputDeviceState& keys = input.GetState(cInputManager::kKeyboard);
  // The timer holds back the stick alone: a held stick steps about every half second, while a key
  // press acts at once and restarts the delay.
  bool stickReady = m_keysEnabled && m_repeatTimer < 0;
  if ((stickReady && StickToward(input, m_previousKey)) || keys.IsPressed(m_previousKey)) {
    m_repeatTimer = kRepeatDelay;
    FocusPrevious();
  } else if ((stickReady && StickToward(input, m_nextKey)) || keys.IsPressed(m_nextKey)) {
    m_repeatTimer = kRepeatDelay;
    FocusNext();
  }
}

void cGameFocusGroup::FreeInput(cInputManager& input) {
  const cInputDeviceState& keys = input.GetState(cInputManager::kKeyboard);
  const cInputVector& stick = input.GetAxes(cInputManager::kFirstController);
  bool ready = m_repeatTimer < 0;
  // On an exact diagonal neither flag is set, so the stick moves nothing until one axis is larger.
  bool vertical = std::fabs(stick.y) > std::fabs(stick.x);
  bool horizontal = std::fabs(stick.x) > std::fabs(stick.y);
  if (keys.IsPressed(kKeyUp) || (ready && vertical && stick.y < 0)) {
    m_repeatTimer = kRepeatDelay;
    if (!FocusDirection(fdUp)) FocusDirection(fdLeft);
  } else if (keys.IsPressed(kKeyDown) || (ready && vertical && stick.y > 0)) {
    m_repeatTimer = kRepeatDelay;
    if (!FocusDirection(fdDown)) FocusDirection(fdLeft);
  } else if (keys.IsPressed(kKeyLeft) || (ready && horizontal && stick.x < 0)) {
    m_repeatTimer = kRepeatDelay;
    FocusDirection(fdLeft);
  } else if (keys.IsPressed(kKeyRight) || (ready && horizontal && stick.x > 0)) {
    m_repeatTimer = kRepeatDelay;
    FocusDirection(fdRight);
  }
}

void cGameFocusGroup::AcceptInput(cInputManager& input) {
  // The default 256 splits into slot 1 and index 0; 3840 gives slot 15, which turns accepting off.
  int slot = m_acceptControl / 256;
  if (slot == kNoControlSlot || !m_acceptEnabled || !m_focused || !m_focused->IsEnabled()) return;
  if (!input.GetState(slot).IsPressed(m_acceptControl % 256)) return;
  // Remembered because the click handler can change m_focused before the comparison below.
  cGameObject* pressed = m_focused;
  m_pressPending = true;
  PlayState(pressed, "pushed");
  pressed->FireEvent("on_click");
  // The click may have disabled, moved or deleted the child.
  CheckFocusedChild();
  // Equality after the check shows that the pressed child is still in the group, so it may be
  // dereferenced. A focus that the handler moved to another child is kept.
  if (m_focused == pressed && !pressed->IsEnabled()) SetFocus(nullptr);
}

bool cGameFocusGroup::OnInput() {
  CheckFocusedChild();
  cInputManager* input = GetInputManager();
  if (m_freeControl)
    FreeInput(*input);
  else
    ListInput(*input);
  AcceptInput(*input);
  return false;
}

void cGameFocusGroup::Update(float dt) {
  cGameObject::Update(dt);
  m_repeatTimer -= dt;
  CheckFocusedChild();
  // The "pushed" clip is left to finish before "focused" replaces it; restoring it earlier would
  // cut the press short.
  if (m_focused && m_pressPending && !IsAnimating(m_focused)) {
    PlayState(m_focused, "focused");
    m_pressPending = false;
  }
}

void cGameFocusGroup::OnEnabledChanged() {
  bool enabled = IsEnabled();
  // Repeated notifications without a real change are ignored, so the clip does not restart.
  if (enabled == m_lastEnabled) return;
  m_lastEnabled = enabled;
  if (m_focused && IndexOf(m_focused) >= 0) PlayState(m_focused, enabled ? "focused" : "normal");
}
