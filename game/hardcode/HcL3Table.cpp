/*
 * Plugs three location-wide buttons and an unlock event into the shared code-entry logic.
 */
#include "hardcode/HcL3Table.h"

#include "location/cGameLogic.h"
#include "location/cLocationForm.h"

HcL3Table::HcL3Table(const std::string& name, cGameObject* parent) : cCodeButtonsLogic(name, parent) {
  // Button 1 enters '0', button 2 '1', button 3 '2'.
  m_firstLetter = '0';
}

void HcL3Table::CreateButtons() {
  for (int number = 1; number <= 3; ++number) AddButton(number, GetOwner());
}

void HcL3Table::OnCodeAccepted() {
  if (cLocationForm* owner = GetOwner()) owner->GetLogic().RaiseEvent("unlocked");
}
