#pragma once
// One emitter of an "emitter" file: two controller lists (the first gives
// the duration and is applied first), the properties they drive, and the
// per-property choice lists from which each particle gets one controller.

#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "particles/ParticleProperties.h"
#include "particles/cParticleController.h"
#include "foundation/cColorRGBA.h"

class cStream;
class cParticle;

class cEmitterDesc {
 public:
  using ControllerList = std::vector<std::unique_ptr<cParticleController>>;

  cEmitterDesc();
  ~cEmitterDesc();
  cEmitterDesc(const cEmitterDesc&) = delete;
  cEmitterDesc& operator=(const cEmitterDesc&) = delete;

  // Both lists, then Finish. False with the reason in `error` for a count
  // the data cannot hold, a (property, kind) pair without a class or keys
  // cut short; the description is then incomplete and must be dropped.
  bool Read(cStream& stream, std::string& error);
  bool ReadControllers(cStream& stream, ControllerList& list, std::string& error);
  // Duration, seeded-random slots and choice lists from the lists read.
  void Finish();

  // Writes the defaults of the properties no controller drives.
  void ApplyDefaults(cParticle& state) const;
  // Before the controllers of a step: driven values become 0 so that the
  // controllers rebuild them; without a rate controller the accumulator
  // gains the default rate; the colour becomes the owner's.
  void ResetState(cParticle& state, float& spawnAccumulator, float step, const cColorRGBA& color) const;

  bool IsControlled(int property) const { return m_controlled.test(property); }

  static constexpr float kDefaultRate = 100.0f;
  static constexpr float kDefaultSize = 100.0f;
  static constexpr float kDefaultLifetime = 1.0f;

  float m_duration = 0;
  ControllerList m_emitterControllers;
  ControllerList m_particleControllers;
  std::bitset<ppPropertyCount> m_controlled;
  std::array<std::vector<cParticleController*>, ppPropertyCount> m_choices;

 private:
  // True when any property of the vector group (vector id, then x, y, z) is driven.
  bool GroupControlled(int vectorProperty, int firstComponent) const;
};
