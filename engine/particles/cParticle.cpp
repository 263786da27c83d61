#include "particles/cParticle.h"

#include <atomic>

#include "foundation/MathUtils.h"

namespace {

std::atomic<int> g_particleSeedCounter{0};
std::array<float, cParticle::kRandomTableSize> g_particleRandomTable{};

uint32_t ParticleColorByte(float channel) {
  // Written so that NaN falls to 0.
  if (!(channel > 0.0f)) return 0;
  if (!(channel < 1.0f)) return 255;
  return static_cast<uint32_t>(channel * 255.0f);
}

}  // namespace

uint32_t PackParticleColor(const cColorRGBA& c) {
  return ParticleColorByte(c.a) << 24 | ParticleColorByte(c.r) << 16 | ParticleColorByte(c.g) << 8 |
         ParticleColorByte(c.b);
}

cColorRGBA UnpackParticleColor(uint32_t packed) {
  auto channel = [packed](int shift) { return static_cast<float>((packed >> shift) & 0xFFu) / 255.0f; };
  return cColorRGBA{channel(16), channel(8), channel(0), channel(24)};
}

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
