/*
 * Orders hint actions through tuples of references, so comparing copies no strings.
 */
#include "hints/cHintAction.h"

#include <tuple>

bool operator<(const cHintAction& left, const cHintAction& right) {
  return std::tie(left.type, left.object, left.item, left.target) <
         std::tie(right.type, right.object, right.item, right.target);
}
