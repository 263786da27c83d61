#include "gamepanel/cHintButton.h"

#include "scene/cGameObject.h"

cHintButton::cHintButton(cGameObject* panel) : m_button(panel ? panel->FindChildRecursive("hint") : nullptr) {}

void cHintButton::SetInteractive(bool interactive) {
  if (m_button) m_button->SetEnabled(interactive);
}

void cHintButton::SetEnabled(bool enabled) {
  if (m_button) m_button->SetEnabled(enabled);
}
