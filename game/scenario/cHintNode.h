#pragma once
// One node of the hint tree that script commands describe themselves as; the
// hint search turns these trees into the weighted graph it walks.

#include <string>
#include <vector>

#include "foundation/cVector3.h"

// Hint types; the numbers are those of the scripts' hint keywords.
enum eHintType {
  hlNone = -1,
  hlUse = 0,
  hlClick = 1,
  hlOpenSubLocAny = 2,
  hlIspy = 3,
  hlMinigame = 4,
  hlSwitchLocation = 5,
  hlPickup = 6,
  hlTakeAndApply = 7,
  hlAnimation = 8,
  hlCustom = 9,
  hlAction = 10,
  hlWait = 11,
  hlSwitchState = 12,
  hlFakeHint = 13,
  hlDisableHint = 14,
  hlDisableActive = 15,
  hlCursor = 16,
  hlPassThrough = 17,
};

struct cHintNode {
  int type = hlNone;
  // The object (or location, or state) the node is about.
  std::string name;
  // Kept for the script's own use; the hint search does not read it.
  std::string secondText;
  // The inventory item involved; the target location for hlSwitchLocation.
  std::string item;
  cVector3 position;
  std::vector<cHintNode> children;

  // Fills the node with the second text empty and no children.
  void Init(int nodeType, const std::string& nodeName, const std::string& nodeItem, const cVector3& nodePosition);
  // A node of hlUse, or of hlClick with children.
  bool IsUseNode() const;
  // Pre-order over the subtree, the node itself first.
  static bool Contains(const cHintNode& node, int nodeType);
  // The first node of the type in pre-order, or null.
  static const cHintNode* Find(const cHintNode& node, int nodeType);
  static bool Find(const cHintNode& node, int nodeType, cHintNode& found);
};

// The type's name as the search logs it ("hlNone" for an untyped node or an
// unknown number).
const char* GetHintTypeName(int type);
