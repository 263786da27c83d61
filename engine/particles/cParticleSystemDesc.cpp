/*
 * Fills a particle system description from a binary stream in file order: the fixed header, the
 * texture name, the colour keys and then the modes. Each step leaves the stream where the next one
 * begins, so the steps cannot be reordered. The first step that fails names itself in the error
 * text and the description goes back to its defaults, so a caller sees a whole description or an
 * empty one.
 */
#include "particles/cParticleSystemDesc.h"

#include <cstring>
#include <string>

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"

namespace {

// Stored sizes: a key is five floats; a mode at least a length, a duration
// and the loop byte.
constexpr uint32_t kPsysKeyBytes = 20;
constexpr uint32_t kPsysSmallestMode = 9;

// The member's own type decides how many bytes are copied, so changing a field's type changes the
// layout read here. The memcpy also puts no alignment demand on the offset.
template <class T>
void PsysHeaderField(const uint8_t* bytes, uint32_t offset, T& field) {
  std::memcpy(&field, bytes + offset, sizeof(T));
}

void PsysHeaderVector(const uint8_t* bytes, uint32_t offset, cVector3& v) {
  PsysHeaderField(bytes, offset, v.x);
  PsysHeaderField(bytes, offset + 4, v.y);
  PsysHeaderField(bytes, offset + 8, v.z);
}

}  // namespace

void cParticleSystemDesc::Clear() { *this = cParticleSystemDesc(); }

bool cParticleSystemDesc::Read(cStream& stream, std::string& error) {
  Clear();
  uint8_t header[kHeaderSize];
  if (stream.GetBytesLeft() < kHeaderSize || stream.Read(header, kHeaderSize) != kHeaderSize) {
    error = "header";
    return false;
  }
  ReadHeader(header);
  // The count is signed, so a negative one has to be refused as well. The chain stops at the first
  // failing part and reads nothing behind it.
  if (m_emitCount < 0 || m_emitCount > kMaxEmitCount)
    error = "emit count " + std::to_string(m_emitCount);
  else if (!StreamReadString(stream, m_texture))
    error = "texture name";
  else if (!ReadKeys(stream))
    error = "colour keys";
  else if (!ReadModes(stream))
    error = "modes";
  else
    return true;
  Clear();
  return false;
}

// The fields sit at fixed offsets, values as stored; 68..91 are unused pairs.
void cParticleSystemDesc::ReadHeader(const uint8_t* b) {
  PsysHeaderField(b, 0, m_emitCount);
  PsysHeaderField(b, 4, m_reserved0);
  PsysHeaderField(b, 8, m_emitInterval);
  PsysHeaderField(b, 12, m_rotationTimeScale);
  PsysHeaderField(b, 16, m_emitStart);
  PsysHeaderField(b, 20, m_emitLength);
  PsysHeaderField(b, 24, m_lifetime);
  PsysHeaderField(b, 28, m_lifetimeVariance);
  PsysHeaderField(b, 32, m_speed);
  PsysHeaderField(b, 36, m_speedVariance);
  PsysHeaderField(b, 40, m_size);
  PsysHeaderField(b, 44, m_sizeVariance);
  PsysHeaderField(b, 48, m_rotationPeriod);
  PsysHeaderField(b, 52, m_rotationPeriodVariance);
  PsysHeaderField(b, 56, m_startAngle);
  PsysHeaderField(b, 60, m_startAngleVariance);
  PsysHeaderField(b, 64, m_directionMode);
  PsysHeaderField(b, 92, m_polarAngle);
  PsysHeaderField(b, 96, m_polarAngleVariance);
  PsysHeaderField(b, 100, m_azimuth);
  PsysHeaderField(b, 104, m_azimuthVariance);
  PsysHeaderVector(b, 108, m_direction);
  PsysHeaderVector(b, 120, m_gravity);
  PsysHeaderField(b, 132, m_directionSpread);
  PsysHeaderField(b, 136, m_fadeIn);
  PsysHeaderField(b, 140, m_fadeOut);
}

bool cParticleSystemDesc::ReadKeys(cStream& stream) {
  uint32_t count = 0;
  // Dividing the bytes left cannot overflow as count x 20 could, and it bounds the resize: with 50
  // bytes left, at most 2 keys pass.
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / kPsysKeyBytes) return false;
  m_colorKeys.resize(count);
  for (cParticleColorKey& key : m_colorKeys) {
    float v[5];
    if (stream.Read(v, sizeof(v)) != sizeof(v)) return false;
    key = {v[0], v[1], v[2], v[3], v[4]};
  }
  return true;
}

bool cParticleSystemDesc::ReadModes(cStream& stream) {
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / kPsysSmallestMode) return false;
  m_modes.resize(count);
  for (cParticleSystemMode& mode : m_modes) {
    uint8_t loop = 0;
    // The 9-byte minimum assumes an empty name, so longer names can still run out of data and each
    // read is checked.
    if (!StreamReadString(stream, mode.m_name) || stream.Read(&mode.m_duration, 4) != 4 || stream.Read(&loop, 1) != 1)
      return false;
    mode.m_loop = loop != 0;
  }
  return true;
}
