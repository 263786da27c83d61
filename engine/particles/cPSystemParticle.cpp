/*
 * Launches one camera-facing square with random spread, then moves, turns and colours it step by
 * step. Init must run first: it keeps a pointer to the description, which has to outlive the
 * particle because every update reads it again. Update sizes the quad from the age before the
 * step, but picks the colour from the age after it.
 */
#include "particles/cPSystemParticle.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "foundation/cColorRGBA.h"
#include "particles/cBillboardBasis.h"
#include "particles/cParticleSystemDesc.h"

namespace {

// The turn's pi is the single-precision constant the effects were made with.
constexpr float kPSystemPi = 3.1415927f;

// Uniform in -1..1.
float PSystemSpread() { return RandomRange(-1.0f, 1.0f); }

float PSystemUnitClamp(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void cPSystemParticle::Init(const cParticleSystemDesc& desc, const cMatrix4& birth, const cVector3& movement) {
  m_desc = &desc;
  m_basis = birth;
  // Update puts each displacement through this matrix; a translation left in it would be added
  // again every step.
  m_basis.SetTranslationRow(cVector3());
  m_origin = birth.GetTranslation();
  m_offset = cVector3();
  m_color = 0xFFFFFFFFu;
  static constexpr float kCornerUv[4][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
  for (int i = 0; i < 4; ++i) m_vertices[size_t(i)] = {0, 0, 0, m_color, kCornerUv[i][0], kCornerUv[i][1]};
  m_nextKey = m_prevKey = 0;
  m_age = 0;

  m_lifetime = (1 + PSystemSpread() * desc.m_lifetimeVariance) * desc.m_lifetime;
  // Used last but drawn here, so the random draws keep their order.
  const float jitter = PSystemSpread();
  m_angle = (1 + PSystemSpread() * desc.m_startAngleVariance) * desc.m_startAngle;
  const float period =
      (1 + PSystemSpread() * desc.m_rotationPeriodVariance) * float(desc.m_rotationPeriod) * desc.m_rotationTimeScale;
  // Half a turn per period: a period of 2 gives about 1.57 radians per time unit. A period near 0
  // means no turning.
  m_angularSpeed = std::fabs(period) < 0.00001f ? 0.0f : kPSystemPi / period;
  const float polar = desc.m_polarAngle + PSystemSpread() * desc.m_polarAngleVariance;
  const float azimuth = desc.m_azimuth + PSystemSpread() * desc.m_azimuthVariance;

  cVector3 direction(std::cos(azimuth) * std::sin(polar), std::cos(polar), std::sin(azimuth) * std::sin(polar));
  // The sum of the two unit vectors is not normalized again: a launch along the move gets double
  // speed, one against it none.
  if (movement.LengthSq() != 0)
    direction = direction.Normalized() + movement.Normalized();
  else
    direction.y = std::fabs(std::cos(polar));  // never starts downwards on its own
  m_size = (1 + PSystemSpread() * desc.m_sizeVariance) * desc.m_size;
  m_speed = (1 + PSystemSpread() * desc.m_speedVariance) * (desc.m_speed * 10);
  m_velocity = direction * m_speed;
  // A burst spreads along the path one interval covers and along the move.
  m_offset = cVector3(m_velocity.x, 0, m_velocity.z) * (jitter * desc.m_emitInterval) + movement * jitter;
}

float cPSystemParticle::FadeFactor() const {
  const float fadeIn = m_desc->m_fadeIn, fadeOut = m_desc->m_fadeOut;
  if (m_age < fadeIn) return PSystemUnitClamp(m_age / fadeIn);
  // Lifetime 4, fade-out 1 and age 3.5 give 0.5 / 1, half size.
  if (m_age > m_lifetime - fadeOut) return fadeOut > 0 ? PSystemUnitClamp((m_lifetime - m_age) / fadeOut) : 0.0f;
  return 1.0f;
}

bool cPSystemParticle::Update(float dt, const cBillboardBasis& camera) {
  const cParticleSystemDesc& desc = *m_desc;
  const float half = FadeFactor() * m_size * 0.5f;
  m_age += dt;
  // Gravity is scaled by the launch speed, so faster particles are also pulled harder.
  m_velocity += desc.m_gravity * (m_speed * dt * 10);
  m_offset += cMatrix4::TransformCoord(m_velocity * dt, m_basis);
  m_angle += m_angularSpeed * dt;

  // The corners are sums of the turned right and up, so two turns serve all four.
  cMatrix4 turn;
  turn.SetRotationAxis(camera.m_look, m_angle);
  const cVector3 right = turn.TransformNormal(camera.m_right * half);
  const cVector3 up = turn.TransformNormal(camera.m_up * half);
  const cVector3 place = m_offset + m_origin;
  // Same order as the texture corners set in Init; changing only one of them would turn or mirror
  // the picture.
  const cVector3 corners[4] = {place - right - up, place - right + up, place + right + up, place + right - up};
  for (size_t i = 0; i < 4; ++i) {
    m_vertices[i].x = corners[i].x;
    m_vertices[i].y = corners[i].y;
    m_vertices[i].z = corners[i].z;
  }
  UpdateColor();
  for (sParticleVertex& v : m_vertices) v.color = m_color;
  return m_age < m_lifetime;
}

void cPSystemParticle::UpdateColor() {
  const cParticleSystemDesc& desc = *m_desc;
  const std::vector<cParticleColorKey>& keys = desc.m_colorKeys;
  if (keys.empty()) return;
  const float span = desc.m_lifetime <= m_lifetime ? m_lifetime : desc.m_lifetime + desc.m_lifetimeVariance;
  const float t = m_age / span;
  while (m_nextKey < keys.size() && t > keys[m_nextKey].m_time) m_prevKey = m_nextKey++;
  const cParticleColorKey& prev = keys[m_prevKey];
  // Until the first key's time is passed both indices are 0 and that key's colour holds; past the
  // last key, the last colour holds.
  if (m_nextKey >= keys.size() || m_nextKey == m_prevKey) {
    const cParticleColorKey& key = m_nextKey >= keys.size() ? prev : keys[m_nextKey];
    m_color = ColorToArgb(key.m_alpha, key.m_red, key.m_green, key.m_blue);
    return;
  }
  const cParticleColorKey& next = keys[m_nextKey];
  // Keys at 0.2 and 0.6 with t 0.3 give u = 1 - 0.3 / 0.4 = 0.25. The loop leaves prev.m_time < t
  // <= next.m_time, so keys with equal times cause no zero divisor.
  const float u = 1 - (next.m_time - t) / (next.m_time - prev.m_time);
  const auto mix = [u](float a, float b) { return a + u * (b - a); };
  m_color = ColorToArgb(mix(prev.m_alpha, next.m_alpha), mix(prev.m_red, next.m_red), mix(prev.m_green, next.m_green),
                        mix(prev.m_blue, next.m_blue));
}
