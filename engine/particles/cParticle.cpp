/*
 * Places a particle directly from its age instead of adding up steps: Update sums the particle's
 * own values with the emitter's record and writes position, colour and depth, leaving the
 * velocities and accelerations as they were. A change in either record therefore shifts the whole
 * path so far, not just the motion from now on. The seed counter and the random table are shared
 * by all particles.
 */
#include "particles/cParticle.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "foundation/MathUtils.h"
#include "particles/cBillboardBasis.h"

namespace {

std::atomic<int> g_particleSeedCounter{0};
std::array<float, cParticle::kRandomTableSize> g_particleRandomTable{};

}  // namespace

cParticle::cParticle() : m_seed(NextSeed()) {
  m_choice.fill(kNoChoice);
  ResetCorners();
}

void cParticle::ResetCorners() {
  static constexpr float kCornerUv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    m_vertices[k] = sParticleVertex();
    m_vertices[k].u = kCornerUv[k][0];
    m_vertices[k].v = kCornerUv[k][1];
  }
}

// Seed, choices and colour survive this call, so a reused record keeps those of its previous life.
void cParticle::Init(const cVector3& origin, float lifetime) {
  ClearMotion();
  m_origin = origin;
  m_lifetime = lifetime;
  m_age = 0;
  m_depth = 0;
  ResetCorners();
}

void cParticle::InitWithColor(const cVector3& origin, float lifetime, const cColorRGBA& color) {
  Init(origin, lifetime);
  m_color = color;
}

void cParticle::ClearMotion() {
  m_offset = m_velocity = m_acceleration = cVector3();
  m_angle = m_angularVelocity = m_angularAcceleration = 0;
  m_size = m_accelerationScale = 0;
}

void cParticle::ClearValues() {
  ClearMotion();
  m_color = cColorRGBA();
}

float cParticle::TableRandom(int index) const {
  // Seed 98 with index 5 reads slot 3. Neighbouring seeds read neighbouring slots, so seeds 100
  // apart normally share their values.
  const uint32_t slot = (static_cast<uint32_t>(m_seed) + static_cast<uint32_t>(index)) % kRandomTableSize;
  return g_particleRandomTable[slot];
}

void cParticle::ResetSeedCounter() { g_particleSeedCounter.store(0, std::memory_order_relaxed); }

// Returns the count before the increment, so the first seed after a reset is 0. Relaxed order is
// enough because the counter guards no other data.
int cParticle::NextSeed() { return g_particleSeedCounter.fetch_add(1, std::memory_order_relaxed); }

void cParticle::FillRandomTable() {
  for (float& entry : g_particleRandomTable) entry = RandomUnit();
}

bool cParticle::Update(const cParticle& state, const cBillboardBasis& basis, float dt) {
  m_age += dt;
  const float age = m_age;
  const float half = 0.5f * age * age;
  // The minimum is taken per channel: 1 on the particle and 0.4 on the emitter give 0.4.
  const uint32_t color =
      ColorToArgb(std::min(m_color.a, state.m_color.a), std::min(m_color.r, state.m_color.r),
                  std::min(m_color.g, state.m_color.g), std::min(m_color.b, state.m_color.b));
  const float halfSize = (state.m_size + m_size) * 0.5f;
  const float angle = (state.m_angle + m_angle) + (state.m_angularVelocity + m_angularVelocity) * age +
                      (state.m_angularAcceleration + m_angularAcceleration) * half;
  // Both scales are summed before they multiply the summed accelerations, so the emitter's scale
  // also acts on the particle's own acceleration. With velocity 2, acceleration 3, scale 1 and a
  // zero emitter record, age 2 gives 4 + 6 = 10.
  const cVector3 position = m_origin + (state.m_offset + m_offset) + (state.m_velocity + m_velocity) * age +
                            (state.m_acceleration + m_acceleration) *
                                ((state.m_accelerationScale + m_accelerationScale) * half);
  m_depth = basis.m_look.Dot(position - basis.m_eye);
  // Most particles never turn: skip the trigonometry for them (same result).
  const float cosine = angle == 0 ? 1.0f : std::cos(angle), sine = angle == 0 ? 0.0f : std::sin(angle);
  for (int k = 0; k < 4; ++k) {
    const cVector3 c = basis.m_corners[k] * halfSize;
    sParticleVertex& v = m_vertices[k];
    // The turn mixes x and y only; the corner's z passes through unturned.
    v.x = position.x + cosine * c.x - sine * c.y;
    v.y = position.y + cosine * c.y + sine * c.x;
    v.z = position.z + c.z;
    v.color = color;
  }
  return m_lifetime > m_age;
}
