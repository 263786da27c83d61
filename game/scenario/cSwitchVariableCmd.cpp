/*
 * Resolves the variable's name while parsing and reads its value afresh on each start.
 */
#include "scenario/cSwitchVariableCmd.h"

#include "foundation/XmlUtils.h"

void cSwitchVariableCmd::ParseItem(const cXmlNode& node) {
  m_variable = XmlGetAttribute(&node, "name", "");
  // "#lamp" and "lamp" reach the same variable; m_variable keeps the "#" for Describe.
  m_name = cCachedNameRef(!m_variable.empty() && m_variable[0] == '#' ? m_variable.substr(1) : m_variable);
}

void cSwitchVariableCmd::Start() {
  m_value.clear();
  GetVariable(m_name, m_value);
}

void cSwitchVariableCmd::BuildHints(cHintNode& node) {
  // Refreshes m_value, so hints follow the present value.
  Start();
  BuildAcceptingChildHints(m_value, node);
}

void cSwitchVariableCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(" + m_variable + ")";
}
