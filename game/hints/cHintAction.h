#pragma once
// One step the hint search can propose: the answer of a search and the data
// of every edge of the hint graph.

#include <string>

struct cHintAction {
  int type = -1;  // a hint type (eHintType)
  // The object to act on, or a location.
  std::string object;
  // The inventory item to use or to obtain.
  std::string item;
  // The location or close-up to go to, or the item a take-and-apply gives.
  std::string target;
  // Shown for a location switch.
  std::string cursor;

  // Names nothing: object, item and target are all empty.
  bool IsEmpty() const { return object.empty() && item.empty() && target.empty(); }
};

// The search's tie-break: type, then object, item and target as byte strings;
// the cursor does not take part.
bool operator<(const cHintAction& left, const cHintAction& right);
