#include "scenario/cAddInventory.h"

#include "foundation/Log.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlUtils.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cItemRecord.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/cClick.h"
#include "scenario/cHintNode.h"
#include "scenario/cObjectRef.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cSimpleForm.h"
#include "shell/cSimpleFormList.h"

void cAddInventory::ParseItem(const cXmlNode& node) {
  const std::string name = XmlGetAttribute(&node, "name", "");
  if (name == "shadow") {
    m_style = name;
    return;
  }
  if (name == "form") {
    m_useForm = true;
    return;
  }
  // No item name holds "=": only "style=" and one value sets anything.
  const size_t equals = name.find('=');
  if (equals != std::string::npos) {
    if (name.find('=', equals + 1) == std::string::npos && name.compare(0, equals, "style") == 0)
      m_style = name.substr(equals + 1);
    return;
  }
  sAddInventoryEntry& entry = m_items.emplace_back();
  const size_t hash = name.find('#');
  entry.name = name.substr(0, hash);
  if (hash != std::string::npos) entry.count = ParseInt(name.substr(hash + 1));
  entry.object = XmlGetAttribute(&node, "arg", "");
}

void cAddInventory::OnAttach() {
  if (!m_useForm) return;
  // Listed with the screen's simple forms before it is needed.
  cAddInventoryForm::Obtain();
  // Saved while the form was up: the form comes back with the same items.
  if (m_processing && m_startPending && m_context && m_context->form) {
    ShowForm();
    m_startPending = false;
  }
}

// The script stays cached while its location is left, and the switch closes
// the window: a command left in the middle of its wait must show it again
// when attached, or it would end at once and the items would be lost.
void cAddInventory::OnDetach() {
  if (m_useForm && m_processing) m_startPending = true;
}

void cAddInventory::ShowForm() {
  if (!m_context || !m_context->form) return;
  if (cAddInventoryForm* form = cAddInventoryForm::Obtain()) form->Show(m_context->form, m_items);
}

void cAddInventory::Start() {
  m_startPending = false;
  if (m_useForm) {
    ShowForm();
    return;
  }
  for (sAddInventoryEntry& entry : m_items)
    if (!entry.name.empty()) GiveEntry(entry);
}

std::string cAddInventory::FindEnclosingClickObject() const {
  for (cCommand* parent = m_parent; parent; parent = parent->GetParent())
    if (auto* click = dynamic_cast<cClick*>(parent)) return click->GetClickedObject();
  return std::string();
}

void cAddInventory::GiveEntry(sAddInventoryEntry& entry) {
  cLocationForm* form = m_context ? m_context->form : nullptr;
  if (!form) return;
  cGameLogic& logic = form->GetLogic();
  if (entry.object.empty() && !logic.GetLastClicked()) entry.object = FindEnclosingClickObject();
  if (!entry.object.empty()) {
    cObjectRef reference;
    reference.Resolve(GetContextLocation(), entry.object);
    logic.SetLastClicked(reference.m_object);
  }
  cCursorSystem* cursor = GetCursorSystem();
  cGamePanel* panel = FindGamePanel();
  if (cursor && panel && cursor->GetCurrentName() == "hand" && m_style != "shadow" && m_style != "silent")
    if (cCursorManager* manager = panel->GetGameCursor()) manager->SetCursor("take", 0.5f);
  cItemRecord record;
  record.name = entry.name;
  record.style = m_style;
  record.count = entry.count;
  DK_LOG("Executing cAddInventory command:");
  form->AddItemToInventory(record);
}

CommandStatus cAddInventory::Update() {
  if (m_startPending) Start();
  if (!m_useForm) return CommandStatus::Done;
  return CanRun() ? CommandStatus::Done : CommandStatus::Running;
}

bool cAddInventory::CanRun() {
  if (!m_useForm) return cCommand::CanRun();
  cSimpleFormList* forms = GetGameMainSimpleForms();
  return !forms || !forms->IsFormOpen(cAddInventoryForm::kName);
}

void cAddInventory::BuildHints(cHintNode& node) {
  const HintContext& context = GetHintContext();
  BuildNodeAndChildHints(context.item.empty() ? hlPickup : hlUse, context.object, node);
}
