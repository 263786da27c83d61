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
