#pragma once
// One opened "ptc" file of our emitter layer: its emitter templates, parsed
// whole from a byte range. Templates are shared with the emitters made from
// them, so an emitter outlives the file it came from.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "particles/cEmitterDesc.h"

// One particle type: a texture, the blend and the description its particles
// are simulated from.
struct sMagicParticleType {
  std::string texture;    // file name as stored; empty: no texture
  int32_t textureIndex = -1;  // numbering over the emitter's textured types
  bool intense = false;   // additive
  std::unique_ptr<cEmitterDesc> desc;
};

struct sMagicEmitterTemplate {
  std::string name;
  double durationMs = 0;
  bool loop = false;
  std::vector<sMagicParticleType> types;
};

class cMagicFile {
 public:
  static constexpr uint32_t kVersion = 1;

  // Parses only inside [data, data + size); every count is checked against
  // the bytes left. False with the reason in `error`; the file is then empty.
  bool Parse(const uint8_t* data, uint32_t size, std::string& error);

  const std::vector<std::shared_ptr<const sMagicEmitterTemplate>>& GetEmitters() const { return m_emitters; }

 private:
  std::vector<std::shared_ptr<const sMagicEmitterTemplate>> m_emitters;
};
