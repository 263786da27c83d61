#pragma once
// Small operations on the pointer lists that owners keep of objects they do
// not own.

#include <algorithm>
#include <vector>

// Removes the first element equal to the pointer, keeping the order of the
// rest; false when the vector does not hold it.
template <class T>
bool EraseFromPtrVector(std::vector<T*>& items, const T* item) {
  const auto found = std::find(items.begin(), items.end(), item);
  if (found == items.end()) return false;
  items.erase(found);
  return true;
}
