/*
 * Switches the game panel to its spirits page while a hidden-object close-up is played and back
 * afterwards. Open shows the page, Bind attaches the close-up's inventory and fills it, and Close
 * undoes both. Completion is a flag that Open clears and Close sets, so IsComplete depends on that
 * order.
 */
#include "gamepanel/SpiritsIspyControl.h"

#include "foundation/Log.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cIspyManager.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"

namespace {

constexpr float kSpiritsPanelFade = 0.5f;

}  // namespace

SpiritsIspyControl::SpiritsIspyControl(const std::string& name, cIspyManager* manager) : cIspyControl(name, manager) {
  cGamePanel* panel = manager ? manager->GetOwner() : nullptr;
  m_panelObject = panel ? panel->FindChildRecursive("spirits_panel") : nullptr;
  // A data fault: the list still switches the panel and binds inventories.
  if (!m_panelObject) DK_ERROR("\"spirits_panel\" object NOT FOUND in game_panel.");
}

cLocationForm* SpiritsIspyControl::GetBoundForm() const { return static_cast<cLocationForm*>(m_boundForm.Get()); }

void SpiritsIspyControl::SwitchPanel(int type) {
  if (cGamePanel* panel = m_manager ? m_manager->GetOwner() : nullptr)
    panel->SetPanelType(type, kSpiritsPanelFade, 0.0f);
}

// Non-strict callers get the answer as soon as the list is closed; strict ones also wait until
// neither inventory has an item in flight.
bool SpiritsIspyControl::IsComplete(bool strict) {
  if (!m_complete) return false;
  if (!strict) return true;
  cGamePanel* panel = m_manager ? m_manager->GetOwner() : nullptr;
  cInventoryManagerBase* active = panel ? panel->GetActiveInventory() : nullptr;
  // After Close the panel's own inventory is active again; the units of the
  // close-up's spirits inventory may still fly in.
  cLocationForm* form = GetBoundForm();
  cInventoryManagerBase* spirits = form ? form->GetSpiritsInventory() : nullptr;
  return !(active && active->IsAnyItemFlying()) && !(spirits && spirits->IsAnyItemFlying());
}

void SpiritsIspyControl::Open() {
  cIspyControl::Open();
  PlayAnimation(m_panelObject, "show");
  SwitchPanel(cGamePanel::kSpiritsPanel);
  m_complete = false;
}

void SpiritsIspyControl::Bind(cLocationForm* ispyForm) {
  m_boundForm = ispyForm ? ispyForm->GetHandle() : cGameObjectHandle();
  if (!ispyForm) return;
  // Attaching comes first so that the active inventory fetched below is the close-up's own.
  // Rebuild then precedes loading, which does nothing without slots.
  ispyForm->AttachSpiritsInventory(true);
  cGamePanel* panel = m_manager ? m_manager->GetOwner() : nullptr;
  if (cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr) {
    inventory->Rebuild();
    inventory->LoadFromProfile();
  }
}

void SpiritsIspyControl::Close() {
  if (cLocationForm* form = GetBoundForm()) {
    cGamePanel* panel = m_manager ? m_manager->GetOwner() : nullptr;
    // The selection is dropped before detaching, while the active inventory is still the one that
    // may hold the carried item.
    if (cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr) inventory->DropSelection();
    form->AttachSpiritsInventory(false);
  }
  SwitchPanel(cGamePanel::kInventoryPanel);
  m_complete = true;
  cIspyControl::Close();
}
