#pragma once
// A keyframed property controller of an emitter: keys for one property id,
// evaluated in one of nine kinds (see ParticleProperties.h) and added into,
// or written over, the emitter's own record or its particles every step.
// The concrete classes are one template over (property, kind), made by
// cParticleControllerFactory.

#include <cstdint>

class cStream;
class cEmitterInstance;

class cParticleController {
 public:
  static constexpr int kNotChoosable = 255;

  cParticleController(int property, int kind, bool choosable)
      : m_property(property), m_kind(kind), m_choosable(choosable) {}
  virtual ~cParticleController() = default;
  cParticleController(const cParticleController&) = delete;
  cParticleController& operator=(const cParticleController&) = delete;

  // One evaluation into the instance's own record or its particles. A
  // controller whose keys cannot be evaluated contributes nothing.
  virtual void Apply(cEmitterInstance& instance) const = 0;
  // Replaces the keys by a u32 count and that many keys. False (no keys)
  // when the count is more than the bytes left can hold.
  virtual bool Load(cStream& stream) = 0;
  // The keys in the layout Load reads.
  virtual void Save(cStream& stream) const = 0;
  // The largest key time; 0 without keys.
  virtual float GetLength() const = 0;
  virtual uint32_t GetKeyCount() const = 0;

  int m_randomIndex = 0;  // seeded-random slot, given by the description
  int m_choiceIndex = kNotChoosable;
  int m_property;
  int m_kind;
  bool m_choosable;
};
