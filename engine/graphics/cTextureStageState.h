#pragma once
// The combiner of one texture stage, in the device's stage-state values.

#include <cstdint>

struct cTextureStageState {
  int32_t colorOp = 1;    // disable
  int32_t alphaOp = 1;    // disable
  int32_t colorArg1 = 2;  // texture
  int32_t colorArg2 = 1;  // current
  int32_t alphaArg1 = 2;  // texture
  int32_t alphaArg2 = 1;  // current
  int32_t texCoordIndex = 0;
  int32_t texCoordFlags = -1;  // generation flags ORed into the index; -1 none

  enum eOp { kDisable = 1, kSelectArg1 = 2, kSelectArg2 = 3, kModulate = 4 };
  enum eArg { kDiffuse = 0, kCurrent = 1, kTexture = 2, kTFactor = 3 };
  // What the stage cache holds after an invalidation: nothing matches it.
  static constexpr int32_t kInvalid = 0x00FFFFFF;
};
