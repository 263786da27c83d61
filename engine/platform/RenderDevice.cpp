/*
 * Holds the arithmetic that does not depend on a back end: decoding vertex format codes into byte
 * offsets, and fitting a frame into a window surface. Both are pure functions of their arguments.
 */
#include "platform/RenderDevice.h"

namespace platform {

namespace {
int PositionFloats(uint32_t fvf) {
  switch (fvf & fvfPositionMask) {
    case 0x002: return 3;
    case 0x004: return 4;
    case 0x006: return 4;
    case 0x008: return 5;
    case 0x00a: return 6;
    case 0x00c: return 7;
    case 0x00e: return 8;
    case 0x4002: return 4;
    default: return 0;
  }
}

int TexFloats(uint32_t fvf, int set) {
  // Each texture set has two bits from bit 16 up; code 0 means two floats and code 3 means one.
  static const int kSizes[4] = {2, 3, 4, 1};
  return kSizes[(fvf >> (16 + set * 2)) & 3];
}
}  // namespace

// Adds up the parts in their fixed order in memory. For 0x152 the position is at 0, normal at 12,
// diffuse at 24, texture set 0 at 28, and the stride is 36.
sFvfLayout DecodeFvf(uint32_t fvf) {
  sFvfLayout l;
  int offset = 0;
  l.positionFloats = PositionFloats(fvf);
  if (l.positionFloats > 0) {
    l.position = 0;
    offset = l.positionFloats * 4;
  }
  l.transformed = (fvf & fvfPositionMask) == fvfXYZRHW;
  if (fvf & fvfNormal) { l.normal = offset; offset += 12; }
  // The point size has no field in the layout, but its 4 bytes must still move what follows.
  if (fvf & fvfPSize) offset += 4;
  if (fvf & fvfDiffuse) { l.diffuse = offset; offset += 4; }
  if (fvf & fvfSpecular) { l.specular = offset; offset += 4; }
  l.texCount = static_cast<int>((fvf >> fvfTexCountShift) & 0xf);
  // The four-bit count can reach 15, while the arrays hold 8.
  if (l.texCount > 8) l.texCount = 8;
  for (int i = 0; i < l.texCount; ++i) {
    l.texOffset[i] = offset;
    l.texFloats[i] = TexFloats(fvf, i);
    offset += l.texFloats[i] * 4;
  }
  l.stride = offset;
  return l;
}

sRdPresentArea FitFrame(uint32_t frameWidth, uint32_t frameHeight, int32_t surfaceWidth, int32_t surfaceHeight) {
  sRdPresentArea area;
  area.frameWidth = frameWidth;
  area.frameHeight = frameHeight;
  area.surfaceWidth = surfaceWidth;
  area.surfaceHeight = surfaceHeight;
  // An empty frame or surface leaves dest all zero and avoids dividing by zero.
  if (frameWidth == 0 || frameHeight == 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return area;
  const int64_t fw = frameWidth, fh = frameHeight, sw = surfaceWidth, sh = surfaceHeight;
  // The axis that reaches the surface's edge first fills it; the other is
  // rounded to the nearest pixel and centred.
  int64_t w = sw, h = sh;
  // Cross-multiplied in 64 bits to compare the aspect ratios without rounding. An 800x600 frame on
  // 1920x1080 takes the else branch: 1440 wide, from 240 to 1680.
  if (sw * fh <= sh * fw)
    h = (sw * fh * 2 + fw) / (fw * 2);
  else
    w = (sh * fw * 2 + fh) / (fh * 2);
  area.dest.left = int32_t((sw - w) / 2);
  area.dest.top = int32_t((sh - h) / 2);
  area.dest.right = area.dest.left + int32_t(w);
  area.dest.bottom = area.dest.top + int32_t(h);
  return area;
}

}  // namespace platform
