/*
 * Reads an idle interval and weighted animation names from the script and hands them to the
 * location logic on attach; without a live form nothing is registered.
 */
#include "scenario/cAnimationRndCmd.h"

#include "foundation/StringUtils.h"
#include "foundation/cXmlNode.h"
#include "location/cLocationForm.h"
#include "scenario/cHintNode.h"

void cAnimationRndCmd::ParseItem(const cXmlNode& node) {
  const cXmlNode* name = node.FindAttribute("name");
  // Position alone marks the interval: items named 60, wave and nod give an interval of 60 and two
  // entries, each of weight 1 when it has no "arg".
  if (!m_intervalRead) {
    m_interval = name ? ParseFloat(name->GetValue()) : kDefaultInterval;
    m_intervalRead = true;
    return;
  }
  const cXmlNode* weight = node.FindAttribute("arg");
  m_entries.push_back({name ? name->GetValue() : std::string(), weight ? ParseFloat(weight->GetValue()) : 1.0f});
}

void cAnimationRndCmd::OnAttach() {
  if (!m_context || !m_context->form) return;
  cGameLogic& logic = m_context->form->GetLogic();
  logic.SetIdleInterval(m_interval);
  for (const RandomAnimationEntry& entry : m_entries) logic.AddRandomAnimation(entry.name, entry.weight);
}

void cAnimationRndCmd::BuildHints(cHintNode& node) {
  BuildNodeAndChildHints(hlAnimation, GetHintContext().object, node);
}
