/*
 * Turns a particle-system description into the bytes of a psys file, and builds two ready-made
 * descriptions. The file is assembled in memory in one cBytes, strictly front to back, so the
 * order of the write calls is the file layout. Both presets take their emission values through
 * EmittingPsys, then set angles, fades, colours and modes on the result. WritePsysFileTo
 * serialises a description completely before it opens the output file.
 */
#include "particle_writer/PsysWriter.h"

#include "particle_writer/ParticleBytes.h"

namespace psyswriter {

namespace {

void WritePsysVector(emitterwriter::cBytes& out, const cVector3& v) {
  out.F32(v.x);
  out.F32(v.y);
  out.F32(v.z);
}

// The fields must add up to 144 bytes, because no offset is checked here: two words, ten floats, a
// word and three floats reach 64, the direction mode and six zero words 92, four angles 108, two
// vectors 132 and the last three floats 144. Adding, dropping or moving a field shifts everything
// behind it.
void WritePsysHeader(emitterwriter::cBytes& out, const cParticleSystemDesc& d) {
  out.U32(uint32_t(d.m_emitCount));
  out.U32(d.m_reserved0);
  for (float v : {d.m_emitInterval, d.m_rotationTimeScale, d.m_emitStart, d.m_emitLength, d.m_lifetime,
                  d.m_lifetimeVariance, d.m_speed, d.m_speedVariance, d.m_size, d.m_sizeVariance})
    out.F32(v);
  out.U32(uint32_t(d.m_rotationPeriod));
  for (float v : {d.m_rotationPeriodVariance, d.m_startAngle, d.m_startAngleVariance}) out.F32(v);
  out.U32(d.m_directionMode);
  for (int i = 0; i < 6; ++i) out.U32(0);  // three unused pairs
  for (float v : {d.m_polarAngle, d.m_polarAngleVariance, d.m_azimuth, d.m_azimuthVariance}) out.F32(v);
  WritePsysVector(out, d.m_direction);
  WritePsysVector(out, d.m_gravity);
  for (float v : {d.m_directionSpread, d.m_fadeIn, d.m_fadeOut}) out.F32(v);
}

}  // namespace

// For the chimney smoke the texture length lands at 144, the key count at 144 + 4 + 10 = 158, the
// mode count at 158 + 4 + 3 * 20 = 222 and the mode name's length at 226. Those four values go to
// countOffsets, and the file ends at 239.
std::vector<uint8_t> WritePsysFile(const cParticleSystemDesc& desc, std::vector<size_t>* countOffsets,
                                   const std::vector<uint8_t>& trailing) {
  emitterwriter::cBytes out(countOffsets);
  WritePsysHeader(out, desc);
  out.String(desc.m_texture);
  out.Count(uint32_t(desc.m_colorKeys.size()));
  for (const cParticleColorKey& k : desc.m_colorKeys)
    for (float v : {k.m_time, k.m_red, k.m_green, k.m_blue, k.m_alpha}) out.F32(v);
  out.Count(uint32_t(desc.m_modes.size()));
  for (const cParticleSystemMode& mode : desc.m_modes) {
    out.String(mode.m_name);
    out.F32(mode.m_duration);
    out.Byte(mode.m_loop ? 1 : 0);
  }
  // Trailing bytes bypass Count and String, so they get no length prefix and no entry in
  // countOffsets.
  std::vector<uint8_t>& bytes = out.Bytes();
  bytes.insert(bytes.end(), trailing.begin(), trailing.end());
  return bytes;
}

bool WritePsysFileTo(const cParticleSystemDesc& desc, const std::string& path) {
  return emitterwriter::WriteParticleBytesTo(WritePsysFile(desc), path);
}

cParticleSystemDesc EmittingPsys(const sEmission& emission) {
  cParticleSystemDesc d;
  d.m_emitCount = emission.count;
  d.m_emitInterval = emission.interval;
  d.m_rotationTimeScale = 1;
  d.m_emitLength = emission.length;
  d.m_lifetime = emission.lifetime;
  d.m_lifetimeVariance = emission.lifetimeVariance;
  d.m_speed = emission.speed;
  d.m_speedVariance = emission.speedVariance;
  d.m_size = emission.size;
  d.m_sizeVariance = emission.sizeVariance;
  return d;
}

// The emission length equals the 2 s of the looping mode; changing one alone would make the two
// spans differ.
cParticleSystemDesc MakeChimneySmoke() {
  // Rising at 30 units a second.
  cParticleSystemDesc d = EmittingPsys({.count = 2, .interval = 0.15f, .length = 2, .lifetime = 3.5f,
                                        .lifetimeVariance = 0.2f, .speed = 3, .speedVariance = 0.3f, .size = 36,
                                        .sizeVariance = 0.3f});
  d.m_rotationPeriod = 6;
  d.m_rotationPeriodVariance = 0.5f;
  d.m_startAngle = 1;
  d.m_startAngleVariance = 1;
  d.m_polarAngle = 0.12f;
  d.m_polarAngleVariance = 0.12f;
  d.m_azimuth = 0;
  d.m_azimuthVariance = 3.1415927f;
  d.m_gravity = cVector3(0.012f, 0, 0);  // a light wind to the right
  d.m_fadeIn = 0.6f;
  d.m_fadeOut = 1.2f;
  d.m_texture = "smoke_puff";
  d.m_colorKeys = {{0, 0.55f, 0.55f, 0.55f, 0.85f}, {0.6f, 0.7f, 0.7f, 0.7f, 0.5f}, {1, 0.8f, 0.8f, 0.8f, 0}};
  // Its mode is the "main" that a scene plays on its form while it stands.
  d.m_modes = {{"main", 2, true}};
  return d;
}

// Emitting for 0.6 s at 0.04 s intervals gives about 15 steps of 3, so roughly 45 sparks a play.
cParticleSystemDesc MakeFlySparks() {
  // Bursting out at 80 units a second.
  cParticleSystemDesc d = EmittingPsys({.count = 3, .interval = 0.04f, .length = 0.6f, .lifetime = 0.5f,
                                        .lifetimeVariance = 0.3f, .speed = 8, .speedVariance = 0.5f, .size = 14,
                                        .sizeVariance = 0.4f});
  d.m_polarAngle = 1.2f;
  d.m_polarAngleVariance = 1.2f;
  d.m_azimuthVariance = 3.1415927f;
  d.m_fadeOut = 0.3f;
  d.m_texture = "particle_dot";
  d.m_colorKeys = {{0, 1, 0.95f, 0.6f, 1}, {1, 1, 0.7f, 0.2f, 0}};
  d.m_modes = {{"play", 1, false}};
  return d;
}

}  // namespace psyswriter
