#pragma once
// One particle, and also an emitter's own property values (its state record):
// controllers add into or write these fields, the run-time moves particles
// from them. A record is copied whole; particles are stored by value.

#include <array>
#include <cstdint>

#include "foundation/cVector3.h"
#include "particles/ParticleProperties.h"
#include "foundation/cColorRGBA.h"

class cBillboardBasis;

// One quad corner as the renderer draws it: position, diffuse 0xAARRGGBB,
// one texture coordinate pair.
struct sParticleVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0xFFFFFFFFu;
  float u = 0, v = 0;
};
static_assert(sizeof(sParticleVertex) == 24, "particle vertices are copied to the device as they are");

class cParticle {
 public:
  static constexpr uint8_t kNoChoice = 255;
  static constexpr int kRandomTableSize = 100;

  // Every value 0, white, no choices; the seed is the next of the seed counter.
  cParticle();

  // A new particle at origin: values cleared, age 0, corners reset, depth 0.
  // The colour is left as it is.
  void Init(const cVector3& origin, float lifetime);
  void InitWithColor(const cVector3& origin, float lifetime, const cColorRGBA& color);
  // Clears what particle controllers rebuild every step; origin, lifetime,
  // age, choices and seed stay.
  void ClearValues();

  // Ages the particle by dt, then places it and its four corners from its
  // own values plus the emitter's (`state`), coloured by the smaller of the
  // two colours. True while the lifetime is above the age.
  bool Update(const cParticle& state, const cBillboardBasis& basis, float dt);

  // The random table entry (seed + index) mod 100, in unsigned arithmetic so
  // that a wrapped seed still indexes the table.
  float TableRandom(int index) const;

  // The seed counter counts up by one per record made; every emitter
  // instance construction sets it back to 0. Atomic: instances are built on
  // loader threads too.
  static void ResetSeedCounter();
  static int NextSeed();
  // Fills the table from the engine's generator; the controller factory does
  // it once, when it is made.
  static void FillRandomTable();

  cVector3 m_offset;
  cVector3 m_velocity;
  cVector3 m_acceleration;
  cVector3 m_origin;
  float m_angle = 0;
  float m_angularVelocity = 0;
  float m_angularAcceleration = 0;
  float m_size = 0;
  float m_accelerationScale = 0;
  float m_lifetime = 0;
  float m_age = 0;
  cColorRGBA m_color;
  // Per property: index into the description's choice list, kNoChoice for none.
  std::array<uint8_t, ppPropertyCount> m_choice;
  std::array<sParticleVertex, 4> m_vertices;
  float m_depth = 0;
  int32_t m_seed = 0;

 private:
  void ResetCorners();
  // Offset, velocity, acceleration, angle terms, size and acceleration scale.
  void ClearMotion();
};
