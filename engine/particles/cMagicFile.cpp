/*
 * Turns the bytes of a ptc file into emitter templates. Parse checks the signature and version,
 * then reads the emitters one after another, each followed by its particle types. The readers
 * share one stream, so fields must be read in file order, and the first failure ends the parse.
 */
#include "particles/cMagicFile.h"

#include <cmath>
#include <cstring>

#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cMemoryStream.h"

namespace {

// Name length, duration, loop byte, type count.
constexpr uint32_t kSmallestPtcEmitter = 13;
// Texture length, intense byte, two controller counts.
constexpr uint32_t kSmallestPtcType = 13;

bool ReadPtcByte(cStream& stream, bool& value) {
  uint8_t byte = 0;
  value = false;
  if (stream.Read(&byte, 1) != 1) return false;
  value = byte != 0;
  return true;
}

bool ReadPtcType(cStream& stream, sMagicParticleType& type, std::string& error) {
  if (!StreamReadString(stream, type.texture) || !ReadPtcByte(stream, type.intense)) {
    error = "particle type header";
    return false;
  }
  type.desc = std::make_unique<cEmitterDesc>();
  return type.desc->Read(stream, error);
}

bool ReadPtcEmitter(cStream& stream, sMagicEmitterTemplate& emitter, std::string& error) {
  float duration = 0;
  uint32_t typeCount = 0;
  if (!StreamReadString(stream, emitter.name) || !StreamReadFloat(stream, duration) ||
      !ReadPtcByte(stream, emitter.loop) || !StreamReadU32(stream, typeCount)) {
    error = "emitter header";
    return false;
  }
  // NaN compares false with everything, so the sign test alone would let it through.
  if (!std::isfinite(duration) || duration < 0) {
    error = "duration of \"" + emitter.name + "\"";
    return false;
  }
  // Dividing the bytes left avoids overflow in a product. With 40 bytes left at most 3 types pass,
  // so a wild count is refused before resize allocates for it.
  if (typeCount > stream.GetBytesLeft() / kSmallestPtcType) {
    error = "type count of \"" + emitter.name + "\"";
    return false;
  }
  emitter.durationMs = duration;
  emitter.types.resize(typeCount);
  // Counts textured types only: textures "a", "", "b" get the indices 0, -1 and 1.
  int32_t textures = 0;
  for (sMagicParticleType& type : emitter.types) {
    if (!ReadPtcType(stream, type, error)) return false;
    if (!type.texture.empty()) type.textureIndex = textures++;
  }
  return true;
}

}  // namespace

bool cMagicFile::Parse(const uint8_t* data, uint32_t size, std::string& error) {
  m_emitters.clear();
  // Twelve bytes hold the signature, version and count, so the two reads below cannot run short.
  if (!data || size < 12 || std::memcmp(data, "PTCM", 4) != 0) {
    error = "not a ptc file";
    return false;
  }
  cMemoryStream stream;
  stream.Write(data, size);
  stream.Seek(4, cStream::soBegin);
  uint32_t version = 0, count = 0;
  StreamReadU32(stream, version);
  StreamReadU32(stream, count);
  if (version != kVersion) {
    error = "version " + std::to_string(version);
    return false;
  }
  if (count > stream.GetBytesLeft() / kSmallestPtcEmitter) {
    error = "emitter count";
    return false;
  }
  // Filled aside and moved in at the end, so a failure part way leaves no partial list.
  std::vector<std::shared_ptr<const sMagicEmitterTemplate>> emitters;
  emitters.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    auto emitter = std::make_shared<sMagicEmitterTemplate>();
    if (!ReadPtcEmitter(stream, *emitter, error)) return false;
    emitters.push_back(std::move(emitter));
  }
  m_emitters = std::move(emitters);
  return true;
}
