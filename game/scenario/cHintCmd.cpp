/*
 * Turns keyword items into flags that decide what the wrapped commands add to the hint tree.
 * BuildHints tests the flags in a fixed order: stopping the search wins over the search-only mark,
 * which wins over "disable" and the node type.
 */
#include "scenario/cHintCmd.h"

#include "foundation/XmlUtils.h"
#include "foundation/cXmlNode.h"
#include "scenario/cHintNode.h"

CommandStatus cHintCmd::Update() { return m_onlyForHintSearch ? CommandStatus::Finished : CommandStatus::Done; }

void cHintCmd::ParseItem(const cXmlNode& node) {
  const std::string keyword = XmlGetAttribute(&node, "name", "");
  if (keyword == "disable_active")
    m_hintType = hlDisableActive;
  else if (keyword == "action")
    m_hintType = hlAction;
  else if (keyword == "disable_hint")
    m_hintType = hlDisableHint;
  else if (keyword == "disable")
    m_disable = true;
  else if (keyword == "only_for_hint_search")
    m_onlyForHintSearch = true;
  else if (keyword == "stop_hint_search")
    m_stopHintSearch = true;
}

void cHintCmd::BuildHints(cHintNode& node) {
  if (m_stopHintSearch) return;
  if (m_onlyForHintSearch) {
    BuildChildHints(node);
    return;
  }
  if (!m_disable) {
    BuildNodeAndChildHints(m_hintType, std::string(), node);
    return;
  }
  // m_hintType is ignored here: the children hang two levels down, under a hlDisableHint node
  // inside a hlDisableActive node.
  const HintContext& context = GetHintContext();
  cHintNode& added = node.children.emplace_back();
  added.Init(hlDisableActive, std::string(), context.item, context.position);
  // added stays valid because the new node goes into its own children, not into node.children.
  cHintNode& inner = added.children.emplace_back();
  inner.Init(hlDisableHint, std::string(), context.item, context.position);
  BuildChildHints(inner);
}
