/*
 * Fills in what the code-button base class leaves to its subclasses: which buttons exist, where
 * they react, and how an accepted code is reported to the location.
 */
#include "hardcode/HcL4Lock.h"

#include "scene/cGameObject.h"

HcL4Lock::HcL4Lock(const std::string& name, cGameObject* parent) : cCodeButtonsLogic(name, parent) {
  m_firstLetter = '1';
  m_clickSound.SetByNameC("coin02");
}

void HcL4Lock::CreateButtons() {
  cGameObject* parent = GetParent();
  SetClickArea(parent ? parent->FindChild("c_lock") : nullptr);
  for (int number = 1; number <= 6; ++number) AddButton(number, parent);
}

void HcL4Lock::OnCodeAccepted() {
  GetLocationVariable("lock_open") = "true";
  ResetButtons();
}
