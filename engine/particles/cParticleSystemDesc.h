#pragma once
// The description of one "particle" (psys) system: emission rate and window,
// particle lifetime, speed, size and turn (each with a relative variance),
// start direction angles, gravity, grow-in and shrink-out times, colour over
// life, texture name and the named modes that start it.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cVector3.h"

class cStream;

struct cParticleColorKey {
  float m_time = 0;  // fraction of the particle's life, 0..1
  float m_red = 1, m_green = 1, m_blue = 1, m_alpha = 1;
};

struct cParticleSystemMode {
  std::string m_name;
  float m_duration = 0;  // seconds
  bool m_loop = false;
};

class cParticleSystemDesc {
 public:
  // Bytes of the fixed header in front of the texture name.
  static constexpr uint32_t kHeaderSize = 144;
  // Most particles one burst may ask for: as many as a system keeps alive.
  static constexpr int32_t kMaxEmitCount = 65536;

  // Zero header, no texture, keys or modes.
  void Clear();
  // Reads the file's layout. Every count and length is checked against the
  // bytes left; on failure the description is cleared and `error` names the
  // part that did not read (an emit count outside 0..kMaxEmitCount too).
  // Bytes after the last mode are ignored.
  bool Read(cStream& stream, std::string& error);

  int32_t m_emitCount = 0;
  uint32_t m_reserved0 = 0;
  float m_emitInterval = 0;
  float m_rotationTimeScale = 0;
  float m_emitStart = 0, m_emitLength = 0;
  float m_lifetime = 0, m_lifetimeVariance = 0;
  float m_speed = 0, m_speedVariance = 0;  // the runtime multiplies m_speed by 10
  float m_size = 0, m_sizeVariance = 0;
  int32_t m_rotationPeriod = 0;  // half-turn time in m_rotationTimeScale units
  float m_rotationPeriodVariance = 0;
  float m_startAngle = 0, m_startAngleVariance = 0;
  // Read and kept, but nothing that moves particles uses them.
  uint32_t m_directionMode = 0;
  float m_polarAngle = 0, m_polarAngleVariance = 0;  // from +y, absolute spread
  float m_azimuth = 0, m_azimuthVariance = 0;        // around y, 0 = +x
  cVector3 m_direction;
  cVector3 m_gravity;
  float m_directionSpread = 0;
  float m_fadeIn = 0, m_fadeOut = 0;
  std::string m_texture;
  std::vector<cParticleColorKey> m_colorKeys;  // ascending m_time
  std::vector<cParticleSystemMode> m_modes;    // file order

 private:
  void ReadHeader(const uint8_t* bytes);
  bool ReadKeys(cStream& stream);
  bool ReadModes(cStream& stream);
};
