#pragma once
// Writes "psys" particle-system files from a description built in code: the
// 144-byte header at its fixed offsets (unused words 0), the texture name,
// the colour keys (time, red, green, blue, alpha) and the modes (name,
// duration, loop byte). Little-endian, no padding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "particles/cParticleSystemDesc.h"

namespace psyswriter {

// The bytes of the file, with `trailing` appended. When `countOffsets` is
// given it receives the offset of every stored count and length (texture
// name, key count, mode count, mode names).
std::vector<uint8_t> WritePsysFile(const cParticleSystemDesc& desc, std::vector<size_t>* countOffsets = nullptr,
                                   const std::vector<uint8_t>& trailing = {});
bool WritePsysFileTo(const cParticleSystemDesc& desc, const std::string& path);

// What most systems set first: `count` particles every `interval` seconds
// over the first `length` seconds, each living `lifetime` seconds at `size`
// and moving at `speed` (each with its relative variance), the turn clock at
// normal speed. Everything else stays zero.
struct sEmission {
  int32_t count = 1;
  float interval = 0;
  float length = 0;
  float lifetime = 0, lifetimeVariance = 0;
  float speed = 0, speedVariance = 0;  // the runtime multiplies speed by 10
  float size = 0, sizeVariance = 0;
};
cParticleSystemDesc EmittingPsys(const sEmission& emission);

// The demo's "chimney_smoke": soft grey puffs that rise, drift, turn and
// thin out; one looping mode "main" of 2 s.
cParticleSystemDesc MakeChimneySmoke();

// The demo's "fly_sparks" ("fly_effect" of the panel): small gold sparks
// that burst from a found item, spread and fade; one mode "play" of 1 s,
// not looping.
cParticleSystemDesc MakeFlySparks();

}  // namespace psyswriter
