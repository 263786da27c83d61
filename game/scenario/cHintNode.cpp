/*
 * Provides the hint tree's node setup, depth-first searches by type and type names for display.
 */
#include "scenario/cHintNode.h"

// Resets the node completely, dropping its subtree, so children must be added afterwards.
void cHintNode::Init(int nodeType, const std::string& nodeName, const std::string& nodeItem,
                     const cVector3& nodePosition) {
  type = nodeType;
  name = nodeName;
  secondText.clear();
  item = nodeItem;
  position = nodePosition;
  children.clear();
}

// A click node counts as a use only when something hangs below it.
bool cHintNode::IsUseNode() const { return type == hlUse || (type == hlClick && !children.empty()); }

// Recursive like the command trees the nodes come from; no allocation, as the
// search asks this many times per tree.
const cHintNode* cHintNode::Find(const cHintNode& node, int nodeType) {
  // The node itself is tested before its children, so the match nearest the root on the first
  // matching branch is returned.
  if (node.type == nodeType) return &node;
  for (const cHintNode& child : node.children)
    if (const cHintNode* found = Find(child, nodeType)) return found;
  return nullptr;
}

bool cHintNode::Contains(const cHintNode& node, int nodeType) { return Find(node, nodeType) != nullptr; }

bool cHintNode::Find(const cHintNode& node, int nodeType, cHintNode& found) {
  const cHintNode* at = Find(node, nodeType);
  // Copies the node with its whole subtree; on a miss found keeps its old content.
  if (at) found = *at;
  return at != nullptr;
}

const char* GetHintTypeName(int type) {
  static const char* const kHintTypeNames[] = {
      "hlUse",  "hlClick",  "hlOpenSubLocAny", "hlIspy",        "hlMinigame",    "hlSwitchLocation",
      "hlPickup", "hlTakeAndApply", "hlAnimation", "hlCustom", "hlAction", "hlWait", "hlSwitchState", "hlFakeHint",
      "hlDisableHint", "hlDisableActive", "hlCursor", "hlPassThrough"};
  // The type is the index into the table, so the names must follow the order of the type values;
  // -1 gives "hlNone".
  if (type < 0 || type >= static_cast<int>(sizeof kHintTypeNames / sizeof kHintTypeNames[0])) return "hlNone";
  return kHintTypeNames[type];
}
