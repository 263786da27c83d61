/*
 * Plays a template as one cEmitterInstance per particle type, with a millisecond clock of its own
 * beside the instances' clocks in seconds. Update moves that clock and steps the types from one
 * origin; Seek replays the run through Restart and repeated Updates, since the particles depend on
 * the steps before. SaveState and LoadState share one field order, so a change on one side needs
 * the same on the other, and in kMagicParticleBytes and kStateVersion where they are affected.
 * LoadState parses into temporary records and touches the emitter once the whole block has been
 * accepted.
 */
#include "particles/cMagicEmitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "particles/cBillboardBasis.h"
#include "foundation/LittleEndian.h"

namespace {

// The layer's y points down: with up = -y the corners run clockwise on the
// screen once the draw flips y back, so the quads face the camera.
const cBillboardBasis& MagicLayerBasis() {
  static const cBillboardBasis basis =
      cBillboardBasis::Build(cVector3(1, 0, 0), cVector3(0, -1, 0), cVector3(0, 0, 1), cVector3(0, 0, -1000));
  return basis;
}

class cMagicStateWriter {
 public:
  explicit cMagicStateWriter(std::vector<uint8_t>& out) : m_out(out) {}
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_out.insert(m_out.end(), b, b + n);
  }
  void U32(uint32_t v) {
    // Lowest byte first whatever the machine's order: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) m_out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void F64(double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, 8);
    U32(static_cast<uint32_t>(bits));
    U32(static_cast<uint32_t>(bits >> 32));
  }
  void Vector(const cVector3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }

 private:
  std::vector<uint8_t>& m_out;
};

// Reads inside [data, data + size) only; a read past the end fails and
// leaves the value 0.
class cMagicStateReader {
 public:
  cMagicStateReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Bytes(void* p, size_t n) {
    // Compares with what is left instead of adding to m_pos, so a huge n cannot wrap around and
    // pass.
    if (n > Left()) return false;
    if (n) std::memcpy(p, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  bool U32(uint32_t& v) {
    uint8_t b[4] = {};
    v = 0;
    if (!Bytes(b, 4)) return false;
    v = LoadLittle32(b);
    return true;
  }
  bool F32(float& v) {
    uint32_t bits = 0;
    const bool ok = U32(bits);
    std::memcpy(&v, &bits, 4);
    return ok;
  }
  bool F64(double& v) {
    uint32_t lo = 0, hi = 0;
    const bool ok = U32(lo) && U32(hi);
    const uint64_t bits = uint64_t(lo) | uint64_t(hi) << 32;
    std::memcpy(&v, &bits, 8);
    return ok;
  }
  bool Vector(cVector3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
  size_t Left() const { return m_size - m_pos; }
  size_t Position() const { return m_pos; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// 23 floats, the choices, four corners of six values, depth and seed.
constexpr size_t kMagicParticleBytes = 23 * 4 + ppPropertyCount + 4 * 24 + 8;

// Four vectors of three and eleven scalars make the 23 floats. A record is 92 + 96 + 8 = 196 bytes
// plus the choices, and kMagicParticleBytes must stay equal to what is written here.
void WriteMagicParticle(cMagicStateWriter& w, const cParticle& p) {
  for (const cVector3* v : {&p.m_offset, &p.m_velocity, &p.m_acceleration, &p.m_origin}) w.Vector(*v);
  for (float f : {p.m_angle, p.m_angularVelocity, p.m_angularAcceleration, p.m_size, p.m_accelerationScale,
                  p.m_lifetime, p.m_age, p.m_color.r, p.m_color.g, p.m_color.b, p.m_color.a})
    w.F32(f);
  w.Bytes(p.m_choice.data(), p.m_choice.size());
  for (const sParticleVertex& v : p.m_vertices) {
    w.F32(v.x);
    w.F32(v.y);
    w.F32(v.z);
    w.U32(v.color);
    w.F32(v.u);
    w.F32(v.v);
  }
  w.F32(p.m_depth);
  w.U32(static_cast<uint32_t>(p.m_seed));
}

bool ReadMagicParticle(cMagicStateReader& r, cParticle& p) {
  // After the first failure the rest is not read and p is left partly filled, so callers must drop
  // it.
  bool ok = true;
  for (cVector3* v : {&p.m_offset, &p.m_velocity, &p.m_acceleration, &p.m_origin}) ok = ok && r.Vector(*v);
  for (float* f : {&p.m_angle, &p.m_angularVelocity, &p.m_angularAcceleration, &p.m_size, &p.m_accelerationScale,
                   &p.m_lifetime, &p.m_age, &p.m_color.r, &p.m_color.g, &p.m_color.b, &p.m_color.a})
    ok = ok && r.F32(*f);
  ok = ok && r.Bytes(p.m_choice.data(), p.m_choice.size());
  for (sParticleVertex& v : p.m_vertices)
    ok = ok && r.F32(v.x) && r.F32(v.y) && r.F32(v.z) && r.U32(v.color) && r.F32(v.u) && r.F32(v.v);
  uint32_t seed = 0;
  ok = ok && r.F32(p.m_depth) && r.U32(seed);
  p.m_seed = static_cast<int32_t>(seed);
  return ok;
}

// What a type's instance carries between steps.
struct sMagicTypeState {
  // The duration and the description are not carried: they come from the template when the
  // instances are made.
  float time = 0, dt = 0, accumulator = 0;
  bool boxSpawn = false;
  cVector3 extents;
  cParticle own;
  std::vector<cParticle> particles;
};

void WriteMagicType(cMagicStateWriter& w, const cEmitterInstance& instance) {
  w.F32(instance.m_time);
  w.F32(instance.m_dt);
  w.F32(instance.m_spawnAccumulator);
  const uint8_t box = instance.m_boxSpawn ? 1 : 0;
  w.Bytes(&box, 1);
  w.Vector(instance.m_spawnExtents);
  WriteMagicParticle(w, instance.m_state);
  // The count goes before the particles so that the reader can check it against the bytes left.
  w.U32(static_cast<uint32_t>(instance.m_particles.size()));
  for (const cParticle& p : instance.m_particles) WriteMagicParticle(w, p);
}

bool ReadMagicType(cMagicStateReader& r, sMagicTypeState& type) {
  uint8_t box = 0;
  uint32_t count = 0;
  if (!r.F32(type.time) || !r.F32(type.dt) || !r.F32(type.accumulator) || !r.Bytes(&box, 1) ||
      !r.Vector(type.extents) || !ReadMagicParticle(r, type.own) || !r.U32(count))
    return false;
  type.boxSpawn = box != 0;
  // Tested before the resize, so a damaged count cannot ask for more memory than the block's own
  // length justifies. Dividing avoids the overflow that count times record size could have.
  if (count > r.Left() / kMagicParticleBytes || count > cEmitterInstance::kMaxParticles) return false;
  type.particles.resize(count);
  for (cParticle& p : type.particles)
    if (!ReadMagicParticle(r, p)) return false;
  return true;
}

// These bits are stored in the state block; renumbering them would misread blocks already saved.
enum eMagicStateFlags : uint8_t { msfLoop = 1, msfInterrupt = 2, msfRandom = 4 };

}  // namespace

// The source must not be null. Sharing it keeps the template alive while the instances use its
// descriptions.
cMagicEmitter::cMagicEmitter(std::shared_ptr<const sMagicEmitterTemplate> source) : m_source(std::move(source)) {
  m_loop = m_source->loop;
  MakeInstances();
}

void cMagicEmitter::MakeInstances() {
  // New instances are built because Reset would keep the time, the particles and the accumulator.
  m_types.clear();
  for (const sMagicParticleType& type : m_source->types) {
    auto instance = std::make_unique<cEmitterInstance>(*type.desc);
    // The emitter's duration governs every type.
    instance->m_duration = static_cast<float>(m_source->durationMs / 1000.0);
    m_types.push_back(std::move(instance));
  }
}

std::unique_ptr<cMagicEmitter> cMagicEmitter::Duplicate() const {
  // The clock, the interrupt and the particles are not copied.
  auto copy = std::make_unique<cMagicEmitter>(m_source);
  copy->m_loop = m_loop;
  copy->m_random = m_random;
  copy->m_positionMode = m_positionMode;
  copy->m_directionMode = m_directionMode;
  copy->m_x = m_x;
  copy->m_y = m_y;
  copy->m_direction = m_direction;
  return copy;
}

void cMagicEmitter::Restart() {
  MakeInstances();
  m_timeMs = 0;
  m_interrupt = false;
}

void cMagicEmitter::Stop() {
  // Unlike Restart this leaves m_interrupt as it is. No flag marks the run as ended, so a later
  // Update plays on from time 0.
  MakeInstances();
  m_timeMs = 0;
}

bool cMagicEmitter::Emits() const { return !m_interrupt && (m_loop || m_timeMs < GetDuration()); }

// Ignores m_loop. A looping emitter of duration 0 emits by Emits but is never in its interval.
bool cMagicEmitter::InInterval() const { return !m_interrupt && m_timeMs < GetDuration(); }

bool cMagicEmitter::HasParticles() const {
  for (const auto& instance : m_types)
    if (!instance->m_particles.empty()) return true;
  return false;
}

size_t cMagicEmitter::LiveParticles() const {
  size_t n = 0;
  for (const auto& instance : m_types) n += instance->m_particles.size();
  return n;
}

bool cMagicEmitter::Update(double ms) {
  // Written this way round so that NaN is turned away too; a step of 0 just reports the state.
  if (!(ms > 0)) return Emits() || HasParticles();
  m_timeMs += ms;
  const double duration = GetDuration();
  // The remainder keeps the overshoot: 2500 ms in a loop of 1000 ms goes on at 500. A duration of
  // 0 must stay out, as fmod would give NaN.
  if (m_loop && !m_interrupt && duration > 0 && m_timeMs >= duration) m_timeMs = std::fmod(m_timeMs, duration);
  const cVector3 origin(m_x, m_y, 0);
  const float dt = static_cast<float>(ms / 1000.0);
  for (auto& instance : m_types) {
    // An interrupted emitter lets its particles live on but makes no more.
    if (m_interrupt) instance->m_spawnAccumulator = 0;
    uint32_t count = 0;
    instance->Step(origin, MagicLayerBasis(), dt, count, m_loop && !m_interrupt, cColorRGBA());
    // The controllers run inside Step after the spawning and may have gathered particles for the
    // next step. Left there, they would come out once the interrupt is lifted.
    if (m_interrupt) instance->m_spawnAccumulator = 0;
  }
  return Emits() || HasParticles();
}

void cMagicEmitter::Seek(double ms) {
  Restart();
  if (!(ms > 0)) return;
  const double duration = GetDuration();
  // For a loop of 1000 ms a seek to 5300 becomes 1000 + 300 = 1300 ms.
  double target = ms;
  // A looping emitter looks alike one period later: skip whole periods
  // beyond the second, so a long-running loop does not replay its past.
  if (m_loop && duration > 0 && target > 2 * duration) target = duration + std::fmod(target, duration);
  // The small addition keeps a quotient such as 2.9999999999 from being floored to 2 when the
  // target is three whole steps.
  const double whole = std::floor(target / kSeekStepMs + 1e-9);
  const bool capped = whole > kMaxSeekSteps;
  const int steps = capped ? kMaxSeekSteps : static_cast<int>(whole);
  // A file's rates can keep hundreds of thousands of particles alive: the
  // particles moved bound the work, not only the steps.
  size_t moved = 0;
  int done = 0;
  for (; done < steps && moved < kMaxSeekParticleSteps; ++done) {
    // Counted before the step, so particles born in it count from the next one on. The limit is
    // tested between steps, and the last one may pass it.
    moved += LiveParticles();
    Update(kSeekStepMs);
  }
  if (done < steps)
    DK_WARNING("Magic emitter \"%s\": a seek to %.0f ms stops stepping at %.0f ms (%zu particle steps)",
               GetName().c_str(), target, done * kSeekStepMs, kMaxSeekParticleSteps);
  // At 40 ms two steps cover 33.33 and the rest is 6.67. If the particle limit ended the loop, the
  // rest is all the time still to go, taken in one Update. A seek cut by kMaxSeekSteps drops it
  // and stays within 600 seconds.
  const double rest = target - done * kSeekStepMs;
  if (!capped && rest > 1e-6) Update(rest);
}

void cMagicEmitter::GetVertexes(const cParticle& particle, sMagicParticleVertexes& out) const {
  const float radians = m_direction * 0.017453292f;
  const float c = std::cos(radians), s = std::sin(radians);
  const float ox = particle.m_origin.x, oy = particle.m_origin.y;
  for (int k = 0; k < 4; ++k) {
    const sParticleVertex& v = particle.m_vertices[k];
    const float dx = v.x - ox, dy = v.y - oy;
    // Turns the corner about the birth point: at 90 degrees an offset of (10, 0) becomes (0, 10),
    // which is downwards in this space. Direction 0 copies the corner and so adds no rounding.
    out.corners[k].x = m_direction == 0 ? v.x : ox + c * dx - s * dy;
    out.corners[k].y = m_direction == 0 ? v.y : oy + s * dx + c * dy;
    // The corners' u runs right to left; pictures are not mirrored here.
    out.corners[k].u = 1.0f - v.u;
    out.corners[k].v = v.v;
  }
  // The layer has one colour per particle, so the first corner's stands for all four.
  out.color = particle.m_vertices[0].color;
}

void cMagicEmitter::SaveState(std::vector<uint8_t>& out) const {
  // The body is built apart because its length has to be written before it. The block is appended
  // to `out`, whose earlier content stays.
  std::vector<uint8_t> body;
  cMagicStateWriter w(body);
  w.F64(m_timeMs);
  const uint8_t flags = (m_loop ? msfLoop : 0) | (m_interrupt ? msfInterrupt : 0) | (m_random ? msfRandom : 0);
  w.Bytes(&flags, 1);
  w.U32(static_cast<uint32_t>(m_types.size()));
  for (const auto& instance : m_types) WriteMagicType(w, *instance);
  cMagicStateWriter head(out);
  head.U32(kStateVersion);
  head.U32(static_cast<uint32_t>(body.size()));
  head.Bytes(body.data(), body.size());
}

bool cMagicEmitter::LoadState(const uint8_t* data, size_t size, size_t& used) {
  used = 0;
  cMagicStateReader head(data, size);
  uint32_t version = 0, length = 0;
  if (!head.U32(version) || !head.U32(length) || version != kStateVersion || length > head.Left()) return false;
  // This reader ends at the declared length, so a damaged record cannot run on into the data
  // behind the block.
  cMagicStateReader r(data + head.Position(), length);
  double time = 0;
  uint8_t flags = 0;
  uint32_t typeCount = 0;
  if (!r.F64(time) || !std::isfinite(time) || !r.Bytes(&flags, 1) || !r.U32(typeCount) ||
      typeCount != m_types.size())
    return false;
  std::vector<sMagicTypeState> types(typeCount);
  for (sMagicTypeState& type : types)
    if (!ReadMagicType(r, type)) return false;
  // Bytes left over mean the layout does not match, so the block is refused.
  if (r.Left() != 0) return false;
  // Nothing can be refused from here on, which is what keeps a failed load from changing the
  // emitter.
  m_timeMs = time;
  m_loop = flags & msfLoop;
  m_interrupt = flags & msfInterrupt;
  m_random = flags & msfRandom;
  for (size_t t = 0; t < typeCount; ++t) {
    cEmitterInstance& instance = *m_types[t];
    instance.m_time = types[t].time;
    instance.m_dt = types[t].dt;
    instance.m_spawnAccumulator = types[t].accumulator;
    instance.m_boxSpawn = types[t].boxSpawn;
    instance.m_spawnExtents = types[t].extents;
    instance.m_state = types[t].own;
    instance.m_particles = std::move(types[t].particles);
  }
  // The 8 bytes of version and length count too, so a caller can step straight to what follows.
  used = head.Position() + length;
  return true;
}
