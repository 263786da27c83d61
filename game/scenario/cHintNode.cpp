#include "scenario/cHintNode.h"

void cHintNode::Init(int nodeType, const std::string& nodeName, const std::string& nodeItem,
                     const cVector3& nodePosition) {
  type = nodeType;
  name = nodeName;
  secondText.clear();
  item = nodeItem;
  position = nodePosition;
  children.clear();
}

bool cHintNode::IsUseNode() const { return type == hlUse || (type == hlClick && !children.empty()); }

const cHintNode* cHintNode::Find(const cHintNode& node, int nodeType) {
  // An explicit stack: generated trees may be deep.
  std::vector<const cHintNode*> pending{&node};
  while (!pending.empty()) {
    const cHintNode* at = pending.back();
    pending.pop_back();
    if (at->type == nodeType) return at;
    for (auto child = at->children.rbegin(); child != at->children.rend(); ++child) pending.push_back(&*child);
  }
  return nullptr;
}

bool cHintNode::Contains(const cHintNode& node, int nodeType) { return Find(node, nodeType) != nullptr; }

bool cHintNode::Find(const cHintNode& node, int nodeType, cHintNode& found) {
  const cHintNode* at = Find(node, nodeType);
  if (at) found = *at;
  return at != nullptr;
}

const char* GetHintTypeName(int type) {
  static const char* const kHintTypeNames[] = {
      "hlUse",  "hlClick",  "hlOpenSubLocAny", "hlIspy",        "hlMinigame",    "hlSwitchLocation",
      "hlPickup", "hlTakeAndApply", "hlAnimation", "hlCustom", "hlAction", "hlWait", "hlSwitchState", "hlFakeHint",
      "hlDisableHint", "hlDisableActive", "hlCursor", "hlPassThrough"};
  if (type < 0 || type >= static_cast<int>(sizeof kHintTypeNames / sizeof kHintTypeNames[0])) return "hlNone";
  return kHintTypeNames[type];
}
