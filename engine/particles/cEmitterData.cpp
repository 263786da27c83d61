#include "particles/cEmitterData.h"

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"

namespace {

// Two empty controller lists: the least a description takes.
constexpr uint32_t kSmallestStoredEmitter = 8;

}  // namespace

cEmitterData::cEmitterData() = default;
cEmitterData::~cEmitterData() = default;

void cEmitterData::Clear() {
  m_emitters.clear();
  m_texture.Reset();
  m_name.clear();
  m_loop = false;
}

bool cEmitterData::Read(cStream& stream, std::string& error) {
  Clear();
  std::string textureName;
  if (!ReadParts(stream, textureName, error)) {
    Clear();
    return false;
  }
  // Only a file read whole takes a texture reference.
  m_texture.SetByName(textureName);
  return true;
}

bool cEmitterData::ReadParts(cStream& stream, std::string& textureName, std::string& error) {
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / kSmallestStoredEmitter) {
    error = "emitter count";
    return false;
  }
  m_emitters.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    auto desc = std::make_unique<cEmitterDesc>();
    if (!desc->Read(stream, error)) {
      error = "emitter " + std::to_string(i) + ": " + error;
      return false;
    }
    m_emitters.push_back(std::move(desc));
  }
  uint8_t loop = 0;
  if (!StreamReadString(stream, textureName) || !StreamReadString(stream, m_name) || stream.Read(&loop, 1) != 1) {
    error = "texture name, name or loop flag";
    return false;
  }
  m_loop = loop != 0;
  return true;
}
