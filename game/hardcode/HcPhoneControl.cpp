/*
 * Sets up the keypad: the constructor picks the first letter and click sound, CreateButtons adds
 * buttons 1 to 12.
 */
#include "hardcode/HcPhoneControl.h"

HcPhoneControl::HcPhoneControl(const std::string& name, cGameObject* parent) : cCodeButtonsLogic(name, parent) {
  m_firstLetter = 'a';
  m_clickSound.SetByNameC("button_click");
}

void HcPhoneControl::CreateButtons() {
  SetClickArea(FindChildRecursive("c_button"));
  for (int number = 1; number <= 12; ++number) AddButton(number, this);
}
