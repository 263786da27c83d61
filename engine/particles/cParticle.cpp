#include "particles/cParticle.h"

#include <atomic>

#include "foundation/MathUtils.h"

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
  const uint32_t slot = (static_cast<uint32_t>(m_seed) + static_cast<uint32_t>(index)) % kRandomTableSize;
  return g_particleRandomTable[slot];
}

void cParticle::ResetSeedCounter() { g_particleSeedCounter.store(0, std::memory_order_relaxed); }

int cParticle::NextSeed() { return g_particleSeedCounter.fetch_add(1, std::memory_order_relaxed); }

void cParticle::FillRandomTable() {
  for (float& entry : g_particleRandomTable) entry = RandomUnit();
}
