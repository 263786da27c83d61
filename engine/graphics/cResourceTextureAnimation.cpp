/*
 * Turns a binary sprite-animation file into vertex and index buffers, frames, named animations and
 * texture names. Load empties the resource, has Parse check the whole file into a temporary
 * sTextureAnimationData, and only then fills the members, so a bad file leaves no partial content.
 * Parse depends on the file's order: indices are checked against the vertices, frames against the
 * indices, and steps against the frames read before them. SetLength and SetLoop later alter the
 * loaded animations in place.
 */
#include "graphics/cResourceTextureAnimation.h"

#include <cstring>

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "resources/cResourceManager.h"

namespace {

constexpr int32_t kXyzUv = 0x102;  // position + one texture coordinate set

// Little-endian reads that never pass the end; every count is checked
// against the bytes left before anything is sized by it.
class cReader {
 public:
  cReader(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
  size_t Left() const { return m_left; }
  // Copies n bytes and moves on, or leaves both the position and `out` untouched when fewer
  // remain.
  bool Bytes(void* out, size_t n) {
    if (n > m_left) return false;
    if (n) std::memcpy(out, m_data, n);
    m_data += n;
    m_left -= n;
    return true;
  }
  bool U32(uint32_t& v) { return Bytes(&v, 4); }
  bool F32(float& v) { return Bytes(&v, 4); }
  // A count of items of `itemSize` bytes that the rest of the data can hold.
  bool Count(uint32_t& n, size_t itemSize) { return U32(n) && size_t(n) <= m_left / itemSize; }
  bool String(std::string& s) {
    uint32_t n = 0;
    if (!Count(n, 1)) return false;
    s.assign(reinterpret_cast<const char*>(m_data), n);
    m_data += n;
    m_left -= n;
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_left;
};

bool Fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

bool ReadAnimations(cReader& r, sTextureAnimationData& out, std::string& error) {
  uint32_t count = 0;
  // Nine bytes is the smallest animation: a 4-byte name length, the loop byte and a 4-byte step
  // count. With 20 bytes left, 20 / 9 = 2, so a count of 3 is refused.
  if (!r.Count(count, 9)) return Fail(error, "animation count");
  for (uint32_t a = 0; a < count; ++a) {
    std::string name;
    uint8_t loop = 0;
    uint32_t steps = 0;
    if (!r.String(name) || !r.Bytes(&loop, 1) || !r.Count(steps, 8)) return Fail(error, "animation " + std::to_string(a));
    // A later animation of the same name replaces the earlier one's data.
    sTextureAnimation& anim = out.animations[name];
    anim.loop = loop != 0;
    anim.steps.resize(steps);
    float sum = 0;
    for (sTextureAnimationStep& s : anim.steps) {
      // These two reads cannot run short, since Count has already found 8 bytes for each step.
      r.U32(s.frame);
      r.F32(s.duration);
      if (s.frame >= out.frames.size()) return Fail(error, "animation \"" + name + "\" names a missing frame");
      sum += s.duration;
      // Durations 0.5 and 0.25 give end times 0.5 and 0.75, and the last sum becomes the length.
      s.endTime = sum;
    }
    anim.length = sum;
  }
  return true;
}

}  // namespace

cTextureAnimationSet& cTextureAnimationSet::Instance() {
  static cTextureAnimationSet set;
  return set;
}

cNamedResourceMap& GetTextureAnimationRegistry() { return cTextureAnimationSet::Instance(); }

void RegisterTextureAnimationType() {
  GetResourceManager()->RegisterType("texure_animation", &cResourceTextureAnimation::Create);
  GetResourceManager()->RegisterExtension("texanim", "texure_animation");
}

cResourceTextureAnimation::cResourceTextureAnimation(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceTextureAnimation::~cResourceTextureAnimation() = default;

cResource* cResourceTextureAnimation::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceTextureAnimation(name, source);
}

cResourceTextureAnimation* cResourceTextureAnimation::Find(const std::string& name) {
  return static_cast<cResourceTextureAnimation*>(GetTextureAnimationRegistry().Find(name));
}

void cResourceTextureAnimation::Register() { RegisterIn(GetTextureAnimationRegistry()); }
void cResourceTextureAnimation::Unregister() { UnregisterFrom(GetTextureAnimationRegistry()); }

bool cResourceTextureAnimation::Parse(const uint8_t* data, size_t size, sTextureAnimationData& out,
                                      std::string& error) {
  out = sTextureAnimationData();
  error.clear();
  cReader r(data, size);
  uint16_t tag = 0;
  if (!r.Bytes(&tag, 2)) return Fail(error, "no tag");
  // `error` stays empty here, which lets Load refuse such a file without logging.
  if (tag != 0) return false;
  uint32_t n = 0, m = 0, f = 0, t = 0;
  if (!r.Count(n, kVertexSize)) return Fail(error, "vertex count");
  out.vertexCount = n;
  out.vertices.resize(size_t(n) * kVertexSize);
  r.Bytes(out.vertices.data(), out.vertices.size());
  if (!r.Count(m, 2)) return Fail(error, "index count");
  out.indices.resize(m);
  r.Bytes(out.indices.data(), size_t(m) * 2);
  for (uint16_t index : out.indices)
    if (index >= n) return Fail(error, "index " + std::to_string(index) + " of " + std::to_string(n) + " vertices");
  if (!r.Count(f, kFrameSize)) return Fail(error, "frame count");
  out.frames.resize(f);
  // Count has found 44 bytes for each frame, five 32-bit integers and six floats, so the reads in
  // this loop need no checks.
  for (sTextureAnimationFrame& frame : out.frames) {
    r.U32(frame.unused[0]);
    r.U32(frame.unused[1]);
    r.U32(frame.firstIndex);
    r.U32(frame.indexCount);
    r.U32(frame.texture);
    for (float& v : frame.box) r.F32(v);
    // Comparing with m - firstIndex avoids the overflow that firstIndex + indexCount could have.
    // With m = 12, first 6 and count 6 pass, while first 9 and count 6 fail because only 3 indices
    // remain.
    if (frame.indexCount % 3 != 0 || frame.firstIndex > m || frame.indexCount > m - frame.firstIndex)
      return Fail(error, "frame outside the indices");
  }
  if (!ReadAnimations(r, out, error)) return false;
  if (!r.Count(t, 4)) return Fail(error, "texture count");
  out.textures.resize(t);
  for (std::string& name : out.textures)
    if (!r.String(name)) return Fail(error, "texture name");
  return true;
}

// Makes fresh empty buffers instead of null ones, so both getters return an object even after a
// failed Load. Buffer pointers fetched earlier dangle from here on.
void cResourceTextureAnimation::Clear() {
  m_vertexBuffer = std::make_unique<cDirectXVertexBuffer>();
  m_vertexBuffer->Init(kXyzUv);
  m_indexBuffer = std::make_unique<cDirectXIndexBuffer>();
  m_frames.clear();
  m_textures.clear();
  m_animations.clear();
}

bool cResourceTextureAnimation::Load() {
  Clear();
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  sTextureAnimationData data;
  std::string error;
  if (!Parse(stream.GetData(), stream.GetSize(), data, error)) {
    if (!error.empty()) DK_ERROR("texture animation \"%s\" rejected: %s", GetName().c_str(), error.c_str());
    return false;
  }
  m_vertexBuffer->Assign(data.vertices.data(), data.vertexCount);
  m_indexBuffer->Assign(data.indices.data(), uint32_t(data.indices.size()));
  m_frames = std::move(data.frames);
  m_textures = std::move(data.textures);
  m_animations = std::move(data.animations);
  return true;
}

// Going from length 2 to 4 turns durations 0.5 and 1.5 into 1 and 3, and end times 0.5 and 2 into
// 1 and 4. Length 0 offers no ratio to scale by, so three steps given length 1.5 get 0.5 each. An
// unknown name or an animation without steps is left alone.
void cResourceTextureAnimation::SetLength(const std::string& name, float length) {
  auto it = m_animations.find(name);
  if (it == m_animations.end() || it->second.steps.empty()) return;
  sTextureAnimation& anim = it->second;
  const float old = anim.length;
  const float even = length / float(anim.steps.size());
  float sum = 0;
  for (sTextureAnimationStep& s : anim.steps) {
    if (old != 0.0f) {
      s.duration *= length / old;
      s.endTime *= length / old;
    } else {
      s.duration = even;
      s.endTime = sum += even;
    }
  }
  anim.length = length;
}

void cResourceTextureAnimation::SetLoop(const std::string& name, bool loop) {
  auto it = m_animations.find(name);
  if (it != m_animations.end()) it->second.loop = loop;
}

// The pointer leads into m_animations, so the next Load invalidates it.
const sTextureAnimation* cResourceTextureAnimation::GetAnimation(const std::string& name) const {
  auto it = m_animations.find(name);
  return it == m_animations.end() ? nullptr : &it->second;
}
