#pragma once
// Writes "emitter" files from descriptions built in code: an emitter count,
// per emitter two controller lists (kind i32, property i32, choosable byte,
// key count u32, keys), then the texture name, the name and the loop byte.
// Little-endian, no header, no padding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "particles/ParticleProperties.h"

namespace emitterwriter {

// One key: the time and up to four values. Scalars use value[0], vectors
// x, y, z; colours red, green, blue, alpha (stored alpha, red, green, blue).
struct sKey {
  float time = 0;
  float value[4] = {0, 0, 0, 0};
};
sKey Scalar(float time, float v);
sKey Vector(float time, float x, float y, float z);
sKey Colour(float time, float r, float g, float b, float a);

struct sController {
  int32_t kind = ckTime;
  int32_t property = ppSize;
  uint8_t choosable = 0;
  std::vector<sKey> keys;
};

struct sEmitter {
  std::vector<sController> emitterControllers;   // the first list
  std::vector<sController> particleControllers;  // the second list
};

struct sEmitterFile {
  std::vector<sEmitter> emitters;
  std::string texture;
  std::string name;
  uint8_t loop = 0;
};

// The bytes of the file. When `countOffsets` is given it receives the
// offset of every stored count and length (emitters, lists, keys, strings).
std::vector<uint8_t> WriteEmitterFile(const sEmitterFile& file, std::vector<size_t>* countOffsets = nullptr);
// One emitter's two controller lists alone, as a description is read.
std::vector<uint8_t> WriteEmitterDesc(const sEmitter& emitter);
// The key list of one controller alone (u32 count, keys), as its Load reads it.
std::vector<uint8_t> WriteControllerKeys(const sController& controller);
bool WriteEmitterFileTo(const sEmitterFile& file, const std::string& path);

// The demo's "menu_sparkle": a slow looping glitter in a box with its colour
// over age, and a burst emitter of gold sparks that fall; its motion is "main".
sEmitterFile MakeMenuSparkle();
// The trail behind a found item flying to its list line ("i_spy_trail").
sEmitterFile MakeIspyTrail();
// The glints of a hidden-object sparkle; its motion is "main".
sEmitterFile MakeIspySparkle();

}  // namespace emitterwriter
