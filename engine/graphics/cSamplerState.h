#pragma once
// Address modes and filter of one texture stage; interned by the device.

#include <cstdint>
#include <tuple>

struct cSamplerState {
  // Filter modes: 0 point, 1 linear, 2 linear with linear mips, 3 anisotropic;
  // any other value leaves the stage's filters alone.
  enum eFilter { kPoint = 0, kLinear = 1, kTrilinear = 2, kAnisotropic = 3 };

  int32_t addressU = 1;  // wrap
  int32_t addressV = 1;
  int32_t filter;

  // A new key takes the device's default filter mode.
  cSamplerState();
  cSamplerState(int32_t u, int32_t v, int32_t filterMode) : addressU(u), addressV(v), filter(filterMode) {}

  static int32_t DefaultFilter() { return s_defaultFilter; }
  static void SetDefaultFilter(int32_t filterMode) { s_defaultFilter = filterMode; }

  bool operator<(const cSamplerState& o) const {
    return std::tie(addressU, addressV, filter) < std::tie(o.addressU, o.addressV, o.filter);
  }

 private:
  static inline int32_t s_defaultFilter = 0;
};
