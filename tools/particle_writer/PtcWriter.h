#pragma once
// Writes "ptc" files of our emitter layer (the layout is in
// docs/decisions/particles.md): the tag "PTCM", version 1, the emitter
// count; per emitter its name, duration in milliseconds, loop byte and
// particle types; per type its texture file name, intense byte and one
// emitter description (two controller lists, as in "emitter" files).
// Little-endian, no padding. Positions and velocities are in the layer's
// space: x right, y down.

#include <cstdint>
#include <string>
#include <vector>

#include "particle_writer/EmitterWriter.h"

namespace emitterwriter {

struct sPtcType {
  std::string texture;  // a file name; empty for an untextured type
  uint8_t intense = 0;  // drawn additively
  sEmitter desc;
};

struct sPtcEmitter {
  std::string name;
  float durationMs = 1000;
  uint8_t loop = 0;
  std::vector<sPtcType> types;
};

struct sPtcFile {
  std::vector<sPtcEmitter> emitters;
};

// The bytes of the file; `tag` replaces "PTCM" (for refusal tests).
std::vector<uint8_t> WritePtcFile(const sPtcFile& file, const char* tag = "PTCM");
bool WritePtcFileTo(const sPtcFile& file, const std::string& path);

// The demo's "portal_glow": a looping additive glow that breathes around the
// portal's centre and plain sparks that rise from its rim; its emitter is
// "Main", so the motion "main" starts it.
sPtcFile MakePortalGlow();

}  // namespace emitterwriter
