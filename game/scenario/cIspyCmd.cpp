/*
 * Runs the steps of a hidden-object list against three places: the location's form, the player's
 * profile and the panel's manager. Start walks the parsed items in written order, opens or finds
 * the list's record, and shows the named objects. It then hands the hidden-object form to the
 * manager, unless the items contain "disable". In that case Update waits for the panel effect,
 * closes the list in the profile and gives the manager the surrounding location again.
 */
#include "scenario/cIspyCmd.h"

#include <algorithm>

#include "gamepanel/cGamePanel.h"
#include "gamepanel/cIspyItemRef.h"
#include "gamepanel/cIspyManager.h"
#include "location/cLocationForm.h"
#include "scenario/cHintNode.h"
#include "shell/GameMainForm.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"

namespace {

cIspyManager* FindPanelIspyManager() {
  cGamePanel* panel = FindGamePanel();
  return panel ? panel->GetIspyManager() : nullptr;
}

// The item stays clickable when its location is rebuilt.
void LogIspyItemEnabled(cGameObject* object) {
  cLocationForm* holder = FindEnclosingLocationForm(object->GetParent());
  std::string path;
  if (!holder || !holder->GetPath(object, path)) return;
  if (LocationFormProfile* record = holder->GetRecord()) record->AddBoolCommand(7, path, true);
}

}  // namespace

void cIspyCmd::ParseItem(const cXmlNode& node) {
  cItemListCmd::ParseItem(node);
  // The base has just appended this item, so back() is the one being parsed.
  if (m_items.back().name != "enable") return;
  m_enabled = true;
  m_controlType = m_items.back().Value(1);
}

bool cIspyCmd::HasDisable() const {
  return std::any_of(m_items.begin(), m_items.end(), [](const ScriptItem& item) { return item.name == "disable"; });
}

void cIspyCmd::Start() {
  m_status = CommandStatus::Done;
  cLocationForm* form = m_context ? m_context->form : nullptr;
  cLocationForm* ispy = form ? form->GetIspyForm() : nullptr;
  cGameProfile* profile = GetCurrentGameProfile();
  if (!ispy || !profile) {
    m_status = CommandStatus::NotTriggered;
    return;
  }
  m_ispyName = ispy->GetName();
  cIspyState* record = profile->FindIspyRecord(m_ispyName);
  bool disabled = false;
  for (const ScriptItem& item : m_items) {
    // Written order matters here: "add_item" and "add_interactive" are skipped while no record
    // exists, so an "enable" that opens the list has to stand before them.
    if (item.name == "enable" && !record) record = &profile->IspyStarted(m_ispyName, m_controlType);
    if (item.name == "disable") disabled = true;
    const bool listed = item.name == "add_item" || item.name == "add_interactive";
    if ((listed && record) || item.name == "item")
      for (const ItemParam& param : item.params)
        RevealItem(param.value, listed, item.name == "add_interactive", record);
  }
  if (disabled) return;
  if (cIspyManager* manager = FindPanelIspyManager()) manager->OnLocationChanged(ispy, true);
}

// Start has already found a form through m_context, and it passes listed as true only together
// with a record, so neither pointer is checked again here.
void cIspyCmd::RevealItem(const std::string& value, bool listed, bool interactive, cIspyState* record) {
  cLocationForm* form = m_context->form;
  cIspyItemRef item;
  item.Bind(form, form->FindISpy(value));
  if (!item.object || !FindEnclosingLocationForm(item.object)) return;
  LogIspyItemEnabled(item.object);
  if (listed) {
    cIspyItemInfo& info = record->items[value];
    // Adding an item that is already listed starts its entry afresh, dropping what the old one
    // held.
    info = cIspyItemInfo();
    info.interactive = interactive;
    info.location = GetContextLocation();
  }
  item.Show();
}

CommandStatus cIspyCmd::Update() {
  if (!HasDisable() || m_status != CommandStatus::Done) return m_status;
  GameMainForm* screen = GetGameMainForm();
  cGamePanelBase* panel = screen ? screen->GetPanel() : nullptr;
  // At a progress of 0.2 the command keeps waiting; from 0.3 on, or with no effect playing, it
  // finishes the list.
  if (panel && panel->IsEffectPlaying() && panel->GetEffectProgress() < kFinishEffectProgress)
    return CommandStatus::Running;
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->IspyFinished(m_ispyName);
  if (cIspyManager* manager = FindPanelIspyManager())
    if (m_context && m_context->form) manager->OnLocationChanged(m_context->form, true);
  return CommandStatus::Done;
}

void cIspyCmd::BuildHints(cHintNode& node) {
  if (!m_enabled) {
    cCommand::BuildHints(node);
    return;
  }
  BuildNodeAndChildHints(hlIspy, GetHintContext().object, node);
}
