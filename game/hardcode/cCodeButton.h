#pragma once
// One button of a code-button panel: "button" + N (up), "button_pressed" + N
// (down) and the optional click shape "c_button" + N, found under a search
// root; none is owned and a missing one is simply left out.

#include "foundation/cVector3.h"
#include "scene/cGameObjectHandle.h"

class cGameObject;

class cCodeButton {
 public:
  cCodeButton(int number, cGameObject* searchRoot);

  // Down shows: its pressed object is visible, or its normal one hidden.
  bool IsPressed() const;
  void ShowUp() { Show(false); }
  void ShowDown() { Show(true); }
  // The click shape decides when there is one (whatever its visibility);
  // else the local box of the visible normal, then of the visible pressed
  // object.
  bool IsUnderCursor() const;
  // Where a hint points: the normal object, else the pressed one, else the
  // origin.
  cVector3 GetHintPosition() const;

  cGameObject* GetNormal() const { return m_normal.Get(); }
  cGameObject* GetPressed() const { return m_pressed.Get(); }
  cGameObject* GetClickShape() const { return m_click.Get(); }

 private:
  void Show(bool down);

  cGameObjectHandle m_normal;
  cGameObjectHandle m_pressed;
  cGameObjectHandle m_click;
};
