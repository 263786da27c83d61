#pragma once
// The property ids and evaluation kinds of emitter controllers, and the value
// type of each property. Shared by the engine and the emitter writer tool, so
// this header includes nothing.

enum eParticleProperty {
  ppOffset = 0,
  ppVelocity = 1,
  ppAcceleration = 2,
  ppAngle = 3,
  ppAngularVelocity = 4,
  ppAngularAcceleration = 5,
  ppAccelerationScale = 6,
  ppSize = 7,
  ppColor = 8,
  ppRate = 9,
  ppLifetime = 10,
  ppOffsetX = 11,
  ppOffsetY = 12,
  ppOffsetZ = 13,
  ppVelocityX = 14,
  ppVelocityY = 15,
  ppVelocityZ = 16,
  ppAccelerationX = 17,
  ppAccelerationY = 18,
  ppAccelerationZ = 19,
  ppSpawnArea = 20,
  ppPropertyCount = 21
};

// Time sources (emitter time, impulses at key times, particle age over its
// lifetime) crossed with random modes (none, fixed per record, fresh per use).
enum eControllerKind {
  ckTime = 0,
  ckTimeSeeded = 1,
  ckTimeRandom = 2,
  ckImpulse = 3,
  ckImpulseSeeded = 4,
  ckImpulseRandom = 5,
  ckAge = 6,
  ckAgeSeeded = 7,
  ckAgeRandom = 8,
  ckKindCount = 9
};

enum eParticleValueType { pvScalar, pvVector, pvColor };

constexpr eParticleValueType ParticleValueTypeOf(int property) {
  return property == ppColor ? pvColor
         : (property == ppOffset || property == ppVelocity || property == ppAcceleration || property == ppSpawnArea)
             ? pvVector
             : pvScalar;
}

// Floats after the time in one stored key: 1, 3, or 4 (alpha, red, green, blue).
constexpr int ParticleKeyValueCount(int property) {
  return ParticleValueTypeOf(property) == pvColor ? 4 : ParticleValueTypeOf(property) == pvVector ? 3 : 1;
}

// Kinds whose keys come in pairs of equal time, low value then high value.
constexpr bool IsRandomControllerKind(int kind) {
  return kind == ckTimeSeeded || kind == ckTimeRandom || kind == ckImpulseSeeded || kind == ckImpulseRandom ||
         kind == ckAgeSeeded || kind == ckAgeRandom;
}
