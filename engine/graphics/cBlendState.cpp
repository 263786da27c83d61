/*
 * Gives blend descriptions a strict ordering, so a sorted set can keep one object for each
 * distinct blend.
 */
#include "graphics/cBlendState.h"

#include <tuple>

bool cBlendState::operator<(const cBlendState& o) const {
  if (enable != o.enable) return !enable;
  if (!enable) return false;
  return std::tie(blendOp, source, destination, alphaOp, alphaSource, alphaDestination) <
         std::tie(o.blendOp, o.source, o.destination, o.alphaOp, o.alphaSource, o.alphaDestination);
}
