/*
 * Parse takes the state name from the command's own node, and Start passes it to the form's game
 * logic; with no context or form, Start does nothing.
 */
#include "scenario/cStateCmd.h"

#include "foundation/XmlUtils.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scenario/cHintNode.h"

void cStateCmd::Start() {
  if (m_context && m_context->form) m_context->form->GetLogic().SetScriptState(m_stateName);
}

bool cStateCmd::Parse(const cXmlNode& node) {
  m_stateName = XmlGetAttribute(&node, "name", "");
  return cCommand::Parse(node);
}

void cStateCmd::BuildHints(cHintNode& node) {
  node.children.emplace_back().Init(hlSwitchState, m_stateName, std::string(), GetHintContext().position);
}
