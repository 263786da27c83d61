/*
 * Ties one numbered button to up to three scene objects: a normal picture, a pressed picture and a
 * click area. They are looked up by name once and held as handles, and each use tests for null, so
 * a button may lack some of them. The pressed state is not stored but read from what Show made
 * visible.
 */
#include "hardcode/cCodeButton.h"

#include <string>

#include "foundation/StringUtils.h"
#include "hardcode/PuzzleHelpers.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cGameObject.h"

namespace {

cGameObjectHandle FindCodeButtonPart(cGameObject* root, const std::string& name) {
  cGameObject* found = root ? root->FindChildRecursive(name) : nullptr;
  return found ? found->GetHandle() : cGameObjectHandle();
}

}  // namespace

cCodeButton::cCodeButton(int number, cGameObject* searchRoot)
    : m_normal(FindCodeButtonPart(searchRoot, "button" + IntToString(number))),
      m_pressed(FindCodeButtonPart(searchRoot, "button_pressed" + IntToString(number))),
      m_click(FindCodeButtonPart(searchRoot, "c_button" + IntToString(number))) {}

bool cCodeButton::IsPressed() const {
  const cGameObject* pressed = m_pressed.Get();
  const cGameObject* normal = m_normal.Get();
  // Either sign is enough, so a button with only one of the two pictures still reports its state.
  return (pressed && pressed->IsVisible()) || (normal && !normal->IsVisible());
}

void cCodeButton::Show(bool down) {
  if (cGameObject* normal = m_normal.Get()) normal->SetVisible(!down);
  if (cGameObject* pressed = m_pressed.Get()) pressed->SetVisible(down);
}

bool cCodeButton::IsUnderCursor() const {
  // A click area decides alone, even on a miss; the visible pictures are tested only without one.
  if (cGameObject* click = m_click.Get()) return IsMouseOverShape(click);
  cGameObject* normal = m_normal.Get();
  if (normal && normal->IsVisible() && IsMouseOverObject(normal)) return true;
  cGameObject* pressed = m_pressed.Get();
  return pressed && pressed->IsVisible() && IsMouseOverObject(pressed);
}

cVector3 cCodeButton::GetHintPosition() const {
  cGameObject* normal = m_normal.Get();
  return GetObjectWorldPosition(normal ? normal : m_pressed.Get());
}
