/*
 * Collects key and value pairs while parsing and assigns them in that order at start, resolving
 * each value just before its own assignment. Hint building asks the enclosing state whether the
 * command counts as a player's action.
 */
#include "scenario/cSetVariablesCmd.h"

#include "foundation/XmlUtils.h"
#include "scenario/IGameScreen.h"
#include "scenario/cHintNode.h"
#include "scenario/cStateDeclarationCmd.h"

void cSetVariablesCmd::ParseItem(const cXmlNode& node) {
  std::string name = XmlGetAttribute(&node, "name", "");
  if (name.empty()) return;
  std::string value = XmlGetAttribute(&node, "arg", "");
  // Only a bare "nohint" is the mark; with an arg it is an ordinary variable of that name.
  if (name == "nohint" && value.empty()) {
    m_noHint = true;
    return;
  }
  // "#door" and "door" both assign to "door"; a "#" in the value is kept for ResolveValue.
  if (name[0] == '#') name.erase(0, 1);
  m_assignments.push_back({std::move(name), std::move(value)});
}

void cSetVariablesCmd::Start() {
  for (const ItemParam& assignment : m_assignments) {
    std::string value;
    ResolveValue(assignment.value, value);
    SetVariable(assignment.key, value);
    IGameScreen* screen = GetGameScreen();
    // Without a screen the variables are still assigned; only the side effects are skipped.
    if (!screen) continue;
    if (assignment.key == "music" && m_context && m_context->form) screen->ResumeMusic();
    if (assignment.key == "global.map_enabled" && assignment.value == "true") screen->AddDiaryPage();
  }
}

bool cSetVariablesCmd::IsInStartState() const {
  for (const cCommand* ancestor = m_parent; ancestor; ancestor = ancestor->GetParent()) {
    // The nearest enclosing state decides, and this name check is what makes the cast below valid.
    if (ancestor->GetName() != "state_declaration") continue;
    const std::string& state = static_cast<const cStateDeclarationCmd*>(ancestor)->GetStateName();
    return state == "firstrun" || state == "on_run" || state == "startup";
  }
  return false;
}

void cSetVariablesCmd::BuildHints(cHintNode& node) {
  if (m_noHint || IsInStartState()) {
    BuildChildHints(node);
    return;
  }
  BuildNodeAndChildHints(hlAction, std::string(), node);
}

void cSetVariablesCmd::Describe(std::string& text) {
  cCommand::Describe(text);
  text += "(";
  for (const ItemParam& assignment : m_assignments) text += assignment.key + "=" + assignment.value + ",";
  text += ")";
}
