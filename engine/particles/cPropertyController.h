/*
 * Evaluates keyed values for one property and applies them to an emitter instance. The time and
 * impulse kinds compute one value per call and change the instance or its state record; the age
 * kinds compute a value for each particle with a positive lifetime that chose this controller.
 * Both paths share the same final step for ordinary fields. Property and kind are template
 * arguments, so these branches are settled at compile time.
 */
#pragma once
// The controller of one (property, kind) pair. The kind fixes the time
// source and the random value; the property fixes the field and whether the
// value is added (most) or written (colour, lifetime), or drives the spawn
// accumulator or the spawn box of the instance.

#include <cmath>
#include <type_traits>

#include "foundation/MathUtils.h"
#include "particles/cEmitterInstance.h"
#include "particles/cKeyedController.h"

template <int Property>
using ParticlePropertyValue =
    std::conditional_t<ParticleValueTypeOf(Property) == pvColor, cColorRGBA,
                       std::conditional_t<ParticleValueTypeOf(Property) == pvVector, cVector3, float>>;

// The field of a record that an additive property drives.
template <int Property>
auto& ParticlePropertyField(cParticle& p) {
  // The compile-time branches let each instantiation return a different type. The index
  // subtraction needs the X, Y and Z enumerators to be consecutive: the Y offset gives index 1.
  if constexpr (Property == ppOffset) return p.m_offset;
  else if constexpr (Property == ppVelocity) return p.m_velocity;
  else if constexpr (Property == ppAcceleration) return p.m_acceleration;
  else if constexpr (Property == ppAngle) return p.m_angle;
  else if constexpr (Property == ppAngularVelocity) return p.m_angularVelocity;
  else if constexpr (Property == ppAngularAcceleration) return p.m_angularAcceleration;
  else if constexpr (Property == ppAccelerationScale) return p.m_accelerationScale;
  else if constexpr (Property == ppSize) return p.m_size;
  else if constexpr (Property >= ppOffsetX && Property <= ppOffsetZ) return p.m_offset[Property - ppOffsetX];
  else if constexpr (Property >= ppVelocityX && Property <= ppVelocityZ) return p.m_velocity[Property - ppVelocityX];
  else {
    static_assert(Property >= ppAccelerationX && Property <= ppAccelerationZ, "not an additive property");
    return p.m_acceleration[Property - ppAccelerationX];
  }
}

template <int Property, int Kind>
class cPropertyController final : public cKeyedController<ParticlePropertyValue<Property>> {
  using Base = cKeyedController<ParticlePropertyValue<Property>>;
  using V = ParticlePropertyValue<Property>;
  // Kinds are compared by their order: the time kinds up to ckTimeRandom, then the impulse kinds,
  // then the age kinds from ckAge on. A new kind has to go into its own group.
  static constexpr bool kAgeKind = Kind >= ckAge;
  // Rate, lifetime and spawn area belong to the emitter; age kinds leave them.
  static constexpr bool kEmitterOnly = Property == ppRate || Property == ppLifetime || Property == ppSpawnArea;

 public:
  explicit cPropertyController(bool choosable) : Base(Property, Kind, choosable) {}

  void Apply(cEmitterInstance& instance) const override {
    if constexpr (!kAgeKind) {
      V value;
      // The value stays unset when the evaluation returns false.
      if (EvaluateOnEmitter(instance, value)) ApplyToEmitter(instance, value);
    } else if constexpr (!kEmitterOnly) {
      if (!this->m_usable) return;
      // The lifetime test also keeps a zero out of the division in EvaluateOnParticle.
      for (cParticle& particle : instance.m_particles)
        if (particle.m_lifetime > 0.0f && particle.m_choice[Property] == this->m_choiceIndex)
          ApplyToRecord(particle, EvaluateOnParticle(particle));
    }
  }

 private:
  bool EvaluateOnEmitter(cEmitterInstance& instance, V& value) const {
    const float t = instance.m_time;
    if constexpr (Kind == ckImpulseRandom) {
      // Drawn whether a key fires or not, so the generator moves alike every step.
      if (!this->m_usable) return false;
      const float r = RandomUnit();
      return Impulse(instance, r, value);
    } else if constexpr (Kind >= ckImpulse) {
      return this->m_usable && Impulse(instance, instance.m_state.TableRandom(this->m_randomIndex), value);
    } else {
      if (!this->m_usable) return false;
      if constexpr (Kind == ckTime) value = this->CurveAt(t);
      else if constexpr (Kind == ckTimeSeeded) value = this->PairBlendAt(t, instance.m_state.TableRandom(this->m_randomIndex));
      else value = this->PairBlendAt(t, RandomUnit());
      return true;
    }
  }

  bool Impulse(const cEmitterInstance& instance, float r, V& value) const {
    uint32_t k = 0;
    // The random impulse kinds blend between two neighbouring keys, so the search steps by 2 and k
    // / 2 turns the key index into a pair index: key 4 is pair 2.
    const uint32_t stride = Kind == ckImpulse ? 1 : 2;
    if (!this->ImpulseIn(instance.m_time, instance.m_dt, stride, k)) return false;
    value = Kind == ckImpulse ? this->m_keys[k].value : this->BlendPair(k / 2, r);
    return true;
  }

  V EvaluateOnParticle(const cParticle& particle) const {
    // Age as a fraction of life: age 0.5 with lifetime 2 reads the curve at 0.25.
    const float x = particle.m_age / particle.m_lifetime;
    if constexpr (Kind == ckAge) return this->CurveAt(x);
    else if constexpr (Kind == ckAgeSeeded) return this->PairBlendAt(x, particle.TableRandom(this->m_randomIndex));
    else return this->PairBlendAt(x, RandomUnit());
  }

  void ApplyToEmitter(cEmitterInstance& instance, const V& value) const {
    // Time kinds give a rate, which is scaled by the step: 50 at a step of 0.02 adds 1. An impulse
    // adds its whole value, whatever the step.
    if constexpr (Property == ppRate)
      instance.m_spawnAccumulator += Kind <= ckTimeRandom ? value * instance.m_dt : value;
    else if constexpr (Property == ppLifetime)
      instance.m_state.m_lifetime = value;
    else if constexpr (Property == ppSpawnArea) {
      instance.m_boxSpawn = true;
      // Signs are dropped so that no extent is negative: (-2, 1, 0) becomes (2, 1, 0).
      instance.m_spawnExtents = cVector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    } else
      ApplyToRecord(instance.m_state, value);
  }

  static void ApplyToRecord(cParticle& record, const V& value) {
    // A colour replaces what an earlier controller wrote, so the order of colour controllers
    // matters; the additive values sum up.
    if constexpr (Property == ppColor)
      record.m_color = value;
    else
      ParticlePropertyField<Property>(record) += value;
  }
};
