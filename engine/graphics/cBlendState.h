#pragma once
// One blend description. The device interns them (cGraphics::GetBlendState),
// so materials and the cache compare pointers, not fields.

#include <cstdint>

struct cBlendState {
  int32_t blendOp = 1;           // add
  int32_t source = 5;            // source alpha
  int32_t destination = 6;       // inverse source alpha
  int32_t alphaOp = 1;           // add
  int32_t alphaSource = 2;       // one
  int32_t alphaDestination = 6;  // inverse source alpha
  bool enable = false;

  // Disabled descriptions carry this in all six fields, so that they intern
  // to one object and the next enabled state differs in every field.
  static constexpr int32_t kUnused = 0x0FFFFFFF;

  // The set's order: disabled before enabled, all disabled ones equal,
  // otherwise the six fields in turn.
  bool operator<(const cBlendState& o) const;
  bool SameColorAndAlpha() const {
    return alphaOp == blendOp && alphaSource == source && alphaDestination == destination;
  }
};
