/*
 * Ties one duplicated library emitter to a scene object: runs it, moves it with the object and
 * draws its particles as textured quads. The library is used under cMagicLockGuard, and the
 * methods that take a library reference expect their caller to hold it. Starting sets m_playing;
 * m_started follows once m_delay has passed, and from then on the library decides when the run
 * ends. Update places the emitter and then advances it, while Draw fetches the particle lists and
 * changes nothing in the run. SetEmitter, LoadTextures and the destructor take or release
 * resources outside the lock, to keep clear of the resource manager's lock.
 */
#include "particles/cMagicEmitterInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/TextEncoding.h"
#include "foundation/cColorRGBA.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "particles/ParticleQuads.h"
#include "particles/cMagicLock.h"
#include "particles/cParticle.h"
#include "scene/cGameObject.h"

namespace {

constexpr float kMagicDegreesPerRadian = 57.2957763671875f;

// The texture resource name of a stored file name: before its last ".",
// lower case.
std::string MagicTextureName(const std::string& fileName) {
  // Just the last dot counts: "Fire.Smoke.TGA" becomes "fire.smoke", and a name without a dot is
  // kept whole.
  const size_t dot = fileName.rfind('.');
  return ToLowerNarrow(dot == std::string::npos ? fileName : fileName.substr(0, dot));
}

// Per byte the smaller of the particle's colour and the tint.
uint32_t MagicTintedColor(uint32_t color, uint32_t tint) {
  // A minimum, not a product: colour 0xFF8040C0 with tint 0x80FFFFFF gives 0x808040C0. A white,
  // opaque tint changes nothing.
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= std::min((color >> shift) & 0xFFu, (tint >> shift) & 0xFFu) << shift;
  return out;
}

void WriteMagicQuad(sParticleVertex* out, const sMagicParticleVertexes& v, uint32_t tint) {
  const uint32_t color = MagicTintedColor(v.color, tint);
  // z is 0 for all corners; the depth comes from the world matrix that Draw sets.
  for (int k = 0; k < 4; ++k) out[k] = sParticleVertex{v.corners[k].x, v.corners[k].y, 0, color, v.corners[k].u, v.corners[k].v};
}

bool ReadMagicStateByte(cStream& stream, uint8_t& value) { return stream.Read(&value, 1) == 1; }

}  // namespace

cMagicEmitterInstance::cMagicEmitterInstance() {
  m_vertexBuffer.Init(kParticleQuadFvf);
  m_vertexBuffer.SetCapacity(200);
}

cMagicEmitterInstance::~cMagicEmitterInstance() {
  // A dead lock took the layer and this duplicate with it.
  if (m_emitter && cMagicLock::IsAlive()) {
    cMagicLockGuard lock;
    lock.Library().UnloadEmitter(m_emitter);
    m_emitter = 0;
  }
  // Releases may unload and so take the resource manager's lock: after ours.
  m_material.reset();
  m_textures.clear();
  m_resource.Reset();
}

void cMagicEmitterInstance::SetOwner(cGameObject* owner) {
  cGameComponent::SetOwner(owner);
  // Without an owner there is no property table to bind to.
  if (!owner) return;
  cBindingTable& bindings = owner->GetProperties().GetBindings();
  BindFloatPropertyMethods(bindings, "delay", this, nullptr, &cMagicEmitterInstance::SetDelay);
  BindBoolPropertyMethods(bindings, "random", this, nullptr, &cMagicEmitterInstance::SetRandom);
}

void cMagicEmitterInstance::SetRandom(const bool& random) {
  cMagicLockGuard lock;
  lock.Library().SetRandomMode(m_emitter, random);
}

void cMagicEmitterInstance::SetSimOverParent(bool on, int levelsUp) {
  m_simOverParent = on;
  m_parentLevels = levelsUp;
}

void cMagicEmitterInstance::SetEmitter(const std::string& name) {
  // The reference is taken before the magic lock.
  if (!m_resource.SetByName(name)) return;
  {
    cMagicLockGuard lock;
    cMagicLibrary& library = lock.Library();
    const uint32_t first = m_resource->FindEmitter("");
    if (first) {
      // The old duplicate has to be unloaded before its handle is overwritten. If the resource
      // yields no emitter, the old one stays in use.
      if (m_emitter) library.UnloadEmitter(m_emitter);
      // The component plays a copy, so its position, loop mode and run do not disturb the
      // resource's own emitter.
      m_emitter = library.DuplicateEmitter(first);
    }
    if (m_emitter) {
      library.SetEmitterPositionMode(m_emitter, 0);
      library.SetEmitterDirectionMode(m_emitter, 0);
    }
  }
  // Called after the block above has ended, because the guard must be gone when textures are
  // released and loaded.
  LoadTextures();
}

void cMagicEmitterInstance::LoadTextures() {
  // The old material and textures go before the magic lock is taken: their
  // last release may unload under the resource manager's lock.
  m_textures.clear();
  m_material = std::make_unique<cMaterial>();
  m_material->m_stages.resize(1);
  m_material->m_stageStates.assign(1, cTextureStageState());
  cTextureStageState& combiner = m_material->m_stageStates[0];
  combiner.colorOp = combiner.alphaOp = cTextureStageState::kModulate;
  combiner.colorArg1 = combiner.alphaArg1 = cTextureStageState::kTexture;
  combiner.colorArg2 = combiner.alphaArg2 = cTextureStageState::kDiffuse;

  // Under the lock just the names are gathered; the textures are set afterwards, when the lock has
  // been given back.
  std::vector<std::string> names;
  {
    cMagicLockGuard lock;
    cMagicLibrary& library = lock.Library();
    const int types = library.GetParticlesTypeCount(m_emitter);
    for (int t = 0; t < types; ++t) {
      // GetTextureCount and GetTexture take no type and answer for the one locked here, so each
      // lock needs its unlock before the next type.
      library.LockParticlesType(m_emitter, t);
      for (int k = 0; k < library.GetTextureCount(); ++k) {
        sMagicTextureRecord record;
        if (library.GetTexture(k, &record) == cMagicLibrary::kSuccess && !record.fileName.empty())
          names.push_back(MagicTextureName(record.fileName));
      }
      library.UnlockParticlesType();
    }
  }
  for (const std::string& textureName : names) {
    // The entry is added before loading, so a texture that fails still keeps its place and the
    // ones after it keep their index.
    cTextureRef& texture = m_textures.emplace_back();
    if (!texture.SetByName(textureName)) DK_ERROR("magic texture loading failed %s", textureName.c_str());
  }
}

std::string cMagicEmitterInstance::EmitterName(cMagicLibrary& library) const {
  const char* name = library.GetEmitterName(m_emitter);
  // The stored name is lowered but the names passed to Play, SetLoop and the queries are not, so
  // callers must pass lower case.
  return name ? ToLowerNarrow(name) : std::string();
}

cGameObject* cMagicEmitterInstance::Reference() const {
  cGameObject* object = GetOwner();
  // Level 0 is the owner itself, 1 its parent. Running out of parents gives null, which Update and
  // Draw take as no reference.
  for (int level = 0; object && level < m_parentLevels; ++level) object = object->GetParent();
  return object;
}

// Run state; the caller holds the magic lock.

void cMagicEmitterInstance::StartLocked(cMagicLibrary& library) {
  m_elapsed = 0;
  m_playing = true;
  // With no delay the library run begins at once; otherwise Advance begins it when the time has
  // come.
  if (m_delay == 0) {
    library.Restart(m_emitter);
    m_started = true;
  }
}

void cMagicEmitterInstance::StopLocked(cMagicLibrary& library) {
  m_playing = m_started = false;
  library.Stop(m_emitter);
}

void cMagicEmitterInstance::Advance(cMagicLibrary& library, float dt) {
  if (!m_playing) return;
  m_elapsed += dt;
  if (m_started) {
    // When the library reports the end, both flags fall together and later calls return at the
    // top.
    m_playing = m_started = library.Update(m_emitter, double(dt) * 1000.0);
  } else if (m_elapsed >= m_delay) {
    // The frame that reaches the delay restarts the emitter but does not step it. With a delay of
    // 0.5 and frames of 0.2 the restart comes at 0.6, and the first step in the frame after.
    library.Restart(m_emitter);
    m_started = true;
  }
}

bool cMagicEmitterInstance::IsActiveLocked(cMagicLibrary& library) const {
  // A run still waiting for its delay counts as active. Once started, m_playing alone is not
  // enough: the library's interval has to be open too.
  return m_playing && (!m_started || library.InInterval(m_emitter));
}

float cMagicEmitterInstance::TotalDuration(cMagicLibrary& library) const {
  // The library counts in milliseconds, this class in seconds: 2500 ms and a delay of 0.5 make
  // 3.0.
  return static_cast<float>(library.GetDuration(m_emitter) / 1000.0) + m_delay;
}

void cMagicEmitterInstance::InterruptLocked(cMagicLibrary& library, bool interrupt) {
  if (!m_playing) return;
  if (m_started) {
    library.SetInterrupt(m_emitter, interrupt);
  } else if (interrupt) {
    // A run still in its delay has nothing to let fade out, so the interrupt ends it outright.
    // Lifting an interrupt does nothing to a waiting run.
    m_playing = m_started = false;
    library.Stop(m_emitter);
  }
}

void cMagicEmitterInstance::Seek(cMagicLibrary& library, float seconds) {
  m_elapsed = seconds;
  // m_elapsed includes the delay, the library's position does not: with a delay of 0.5, second 2
  // is position 1500 ms. Times inside the delay map to 0. The play flags are not touched here.
  library.SetPosition(m_emitter, double(std::max(0.0f, seconds - m_delay)) * 1000.0);
}

void cMagicEmitterInstance::ApplyTransform(cMagicLibrary& library, const cMatrix4& m) {
  // The layer's y points the other way.
  const float position[2] = {m.m[3][0], -m.m[3][1]};
  library.SetEmitterPosition(m_emitter, position);
  // Translation sits in row 3, so a turn by a has sin a in m[0][1] and cos a in m[1][1]: a quarter
  // turn gives atan2(1, 0), or 90 degrees. A positive scale equal on both axes cancels out.
  const float degrees = std::atan2(m.m[0][1], m.m[1][1]) * kMagicDegreesPerRadian;
  library.SetEmitterDirection(m_emitter, &degrees);
}

// Scene operations.

float cMagicEmitterInstance::GetLength() {
  cMagicLockGuard lock;
  return m_emitter ? TotalDuration(lock.Library()) : 0.0f;
}

float cMagicEmitterInstance::GetTime() { return m_emitter ? m_elapsed : 0.0f; }

void cMagicEmitterInstance::Play(const std::string& name) {
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  if (!m_emitter) return;
  if (name == EmitterName(library)) {
    // Makes the next Update do nothing but clear this flag, so the run just begun is not advanced
    // by that frame.
    m_skipUpdate = true;
    InterruptLocked(library, false);
    StartLocked(library);
  } else if (name == "interrupt") {
    // Reached when the name did not match, so an emitter really called "interrupt" is played
    // instead.
    InterruptLocked(library, true);
  }
}

void cMagicEmitterInstance::Restart() {
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  if (!m_emitter) return;
  InterruptLocked(library, false);
  // A run still active just goes on. The interrupt is lifted before this test because
  // cMagicEmitter::InInterval is false while one is set.
  if (!IsActiveLocked(library)) {
    m_skipUpdate = true;
    StartLocked(library);
  }
}

void cMagicEmitterInstance::SetLoop(const std::string& name, bool loop) {
  cMagicLockGuard lock;
  if (m_emitter && name == EmitterName(lock.Library())) lock.Library().SetLoopMode(m_emitter, loop ? 1 : 0);
}

void cMagicEmitterInstance::SetTime(float seconds) {
  cMagicLockGuard lock;
  if (m_emitter) Seek(lock.Library(), seconds);
}

void cMagicEmitterInstance::SetProgress(float fraction) {
  cMagicLockGuard lock;
  // The fraction covers the delay too: 0.5 of a 2.5 second emitter with a delay of 0.5 is second
  // 1.5, which is position 1000 ms.
  if (m_emitter) Seek(lock.Library(), TotalDuration(lock.Library()) * fraction);
}

void cMagicEmitterInstance::Stop() { StopPlayback(); }

bool cMagicEmitterInstance::IsAnyPlaying() { return IsActive(); }

bool cMagicEmitterInstance::IsPlaying(const std::string& name) {
  cMagicLockGuard lock;
  return m_emitter && IsActiveLocked(lock.Library()) && name == EmitterName(lock.Library());
}

bool cMagicEmitterInstance::IsCurrent(const std::string& name) {
  cMagicLockGuard lock;
  return m_emitter && name == EmitterName(lock.Library());
}

const std::string& cMagicEmitterInstance::GetCurrentName() {
  // One process-wide string, as callers keep only a reference for a moment.
  static std::string current;
  cMagicLockGuard lock;
  // The next call on any instance overwrites this text, so a caller that needs it longer must copy
  // it.
  current = m_emitter ? EmitterName(lock.Library()) : std::string();
  return current;
}

bool cMagicEmitterInstance::IsLooping() {
  cMagicLockGuard lock;
  return lock.Library().GetLoopMode(m_emitter) == 1;
}

bool cMagicEmitterInstance::IsActive() {
  cMagicLockGuard lock;
  return m_emitter && IsActiveLocked(lock.Library());
}

void cMagicEmitterInstance::Interrupt(bool interrupt) {
  cMagicLockGuard lock;
  if (m_emitter) InterruptLocked(lock.Library(), interrupt);
}

bool cMagicEmitterInstance::IsInterrupted() {
  cMagicLockGuard lock;
  return lock.Library().IsInterrupt(m_emitter);
}

void cMagicEmitterInstance::SetLoopMode(bool loop) {
  cMagicLockGuard lock;
  lock.Library().SetLoopMode(m_emitter, loop ? 1 : 0);
}

void cMagicEmitterInstance::StartPlayback() {
  cMagicLockGuard lock;
  if (m_emitter) StartLocked(lock.Library());
}

void cMagicEmitterInstance::StopPlayback() {
  cMagicLockGuard lock;
  if (m_emitter) StopLocked(lock.Library());
}

void cMagicEmitterInstance::Update(float dt) {
  cGameObject* owner = GetOwner();
  if (!m_skipUpdate && m_emitter && owner) {
    cMagicLockGuard lock;
    cMatrix4 m = owner->GetTransform().m_world;
    // Takes the emitter into the reference's space; Draw multiplies the reference's world matrix
    // back in. Both must use the same Reference(), or the particles would be drawn away from their
    // place.
    if (m_simOverParent)
      if (cGameObject* reference = Reference()) m = m * reference->GetTransform().GetInverseWorld();
    // Placed before the step, so particles born in it start from this frame's position.
    ApplyTransform(lock.Library(), m);
    Advance(lock.Library(), dt);
  }
  // Cleared on every path, so one request skips one Update at most.
  m_skipUpdate = false;
}

// Drawing.

void cMagicEmitterInstance::Draw() {
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  cGameObject* owner = GetOwner();
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  if (!m_emitter || !owner || !m_material || !IsActiveLocked(library) || !g || !g->GetDevice()) return;
  // Made dynamic on the main thread: the device-reset list is the main thread's.
  m_vertexBuffer.SetDynamic(true);
  const bool depthWrites = g->GetZWrite();
  // The quads leave no depth behind, so they do not cut into one another; the old setting is put
  // back at the end.
  g->SetZWrite(false);
  cMatrix4 world;
  if (m_simOverParent)
    if (cGameObject* reference = Reference()) world = reference->GetTransform().m_world;
  // Even when simulating over a parent, the effect lies at the owner's own depth.
  world.m[3][2] = owner->GetTransform().m_world.m[3][2];
  cMatrix4 flip;
  flip.m[1][1] = -1;
  // With row vectors the left matrix acts first: a layer point (3, 5) becomes (3, -5) and is then
  // placed in the world.
  if (cGraphicsTransforms* transforms = GetGraphicsTransforms()) transforms->SetWorldMatrix(flip * world);
  const cColorRGBA& colour = owner->GetTransform().m_effectiveColor;
  DrawLists(library, ColorToArgb(colour.a, colour.r, colour.g, colour.b));
  g->SetZWrite(depthWrites);
}

bool cMagicEmitterInstance::DrawLists(cMagicLibrary& library, uint32_t tint) {
  sMagicRenderedList list;
  // The library keeps its place in the walk, since GetNextParticleVertexes is given no list. Each
  // list must therefore be drawn before the next is created; an empty one ends the walk.
  library.CreateFirstRenderedParticlesList(m_emitter, &list);
  while (list.particleCount != 0) {
    if (!DrawList(library, list, tint)) return false;
    library.CreateNextRenderedParticlesList(&list);
  }
  return true;
}

bool cMagicEmitterInstance::DrawList(cMagicLibrary& library, const sMagicRenderedList& list, uint32_t tint) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  m_vertexBuffer.Resize(kBufferVertices);
  m_vertexBuffer.Bind();
  UseParticleQuadIndices(*g);
  // An index outside the loaded textures, negative ones included, draws without a texture instead
  // of reading past the list.
  const bool known = list.textureIndex >= 0 && static_cast<size_t>(list.textureIndex) < m_textures.size();
  m_material->m_stages[0].SetTexture(known ? m_textures[static_cast<size_t>(list.textureIndex)].Get() : nullptr);
  m_material->SetBlendMode(list.intense ? 2 : 1);
  auto* out = static_cast<sParticleVertex*>(m_vertexBuffer.Lock(0, 0, cDirectXVertexBuffer::kLockDiscard));
  if (!out) return false;
  uint32_t n = 0;
  for (int32_t i = 0; i < list.particleCount; ++i) {
    // n grows by four, so kBufferVertices has to be a multiple of four for a full buffer to be met
    // exactly. The full batch is drawn, and the discarding lock then gives fresh memory while the
    // old content may still be in use.
    if (n >= kBufferVertices) {
      m_vertexBuffer.Unlock();
      DrawBatch(n);
      out = static_cast<sParticleVertex*>(m_vertexBuffer.Lock(0, 0, cDirectXVertexBuffer::kLockDiscard));
      if (!out) return false;
      n = 0;
    }
    sMagicParticleVertexes vertexes;
    // The library may run out before particleCount; what was written so far is still drawn below.
    if (!library.GetNextParticleVertexes(&vertexes)) break;
    WriteMagicQuad(out + n, vertexes, tint);
    n += 4;
  }
  // The buffer must be unlocked before it is drawn from. A batch of no vertices is dropped by
  // DrawBatch.
  m_vertexBuffer.Unlock();
  DrawBatch(n);
  return true;
}

void cMagicEmitterInstance::DrawBatch(uint32_t vertices) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  if (vertices == 0 || !g) return;
  m_material->Begin();
  DrawParticleQuadBatches(*g, vertices / 4);
  m_material->End();
}

// The location profile's record.

void cMagicEmitterInstance::SaveState(cMemoryStream& stream) {
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  StreamWriteU32(stream, 1);
  const uint8_t active = IsActiveLocked(library) ? 1 : 0;
  stream.Write(&active, 1);
  // An inactive record ends after these 5 bytes, and LoadState stops reading at the same point.
  if (!active) return;
  uint32_t elapsedBits = 0;
  std::memcpy(&elapsedBits, &m_elapsed, 4);
  StreamWriteU32(stream, elapsedBits);
  const uint8_t flags[2] = {uint8_t(library.GetLoopMode(m_emitter) == 1 ? 1 : 0),
                            uint8_t(library.IsInterrupt(m_emitter) ? 1 : 0)};
  stream.Write(flags, 2);
  const uint32_t state = library.StreamOpenMemory(nullptr, 0, 1);
  library.SaveArrayToStream(m_emitter, state);
  // After writing, the position is the number of bytes written. The length is stored even when it
  // is 0, because LoadState expects it.
  const uint32_t n = library.StreamGetPosition(state);
  StreamWriteU32(stream, n);
  if (n > 0) {
    std::vector<uint8_t> block(n);
    library.StreamSetMode(state, 0);
    // Without going back to the start, the read would begin behind the data just written.
    library.StreamSetPosition(state, 0);
    // Exactly n bytes: the block is all the destination has room for.
    const uint32_t copied = library.StreamRead(state, block.data(), n);
    stream.Write(block.data(), copied);
  }
  library.StreamClose(state);
}

void cMagicEmitterInstance::LoadState(cMemoryStream& stream) {
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  const auto damaged = [&](const char* what) {
    DK_ERROR("magic emitter state damaged: %s", what);
    StopLocked(library);
    // Leaves nothing to read, so whoever reads on does not take the middle of a damaged record for
    // its own data.
    stream.Seek(0, cStream::soEnd);
  };
  uint32_t leading = 0;
  uint8_t active = 0;
  if (!StreamReadU32(stream, leading) || !ReadMagicStateByte(stream, active)) return damaged("header");
  if (!active) return StopLocked(library);
  float elapsed = 0;
  uint8_t loop = 0, interrupt = 0;
  if (!StreamReadFloat(stream, elapsed) || !ReadMagicStateByte(stream, loop) || !ReadMagicStateByte(stream, interrupt))
    return damaged("run record");
  // NaN would compare false with the delay for good, and the run would never start.
  if (!std::isfinite(elapsed)) return damaged("elapsed time");
  Seek(library, elapsed);
  // An active record resumes its run where it was; a stopped run would be
  // begun anew by the caller's restart and lose what was saved.
  m_playing = m_emitter != 0;
  // Saved at 0.3 with a delay of 0.5 the run goes on waiting; saved at 0.8 it counts as started,
  // at the position Seek has just set.
  m_started = m_playing && elapsed >= m_delay;
  library.SetLoopMode(m_emitter, loop ? 1 : 0);
  // Has to follow the two flags, as InterruptLocked does nothing when m_playing is false and picks
  // its path by m_started.
  InterruptLocked(library, interrupt != 0);
  m_skipUpdate = false;
  // A step of 0 places the emitter at its owner without moving time. The flag is cleared first, or
  // Update would skip this. Update takes the magic lock again while it is held here, so the guard
  // has to allow nesting.
  Update(0);
  uint32_t length = 0;
  if (!StreamReadU32(stream, length)) return damaged("block length");
  const int32_t n = static_cast<int32_t>(length);
  if (n == 0) return;
  // A length above the signed range turns negative and is refused here, before it is used to open
  // or to seek.
  if (n < 0 || static_cast<uint32_t>(n) > stream.GetBytesLeft()) return damaged("block length");
  // Opened right on the stream's own bytes, so the stream must stay unchanged until StreamClose.
  const uint32_t state = library.StreamOpenMemory(stream.GetData() + stream.Tell(), length, 0);
  library.StreamSetPosition(state, 0);
  const int32_t ret = library.LoadArrayFromStream(m_emitter, state);
  constexpr int32_t MAGIC_ERROR = cMagicLibrary::kError;
  DK_VERIFY(ret != MAGIC_ERROR);
  library.StreamClose(state);
  // The library read through its own handle, so the stream still stands at the block. It is passed
  // over whether or not the load succeeded, and the next reader starts behind it.
  stream.Seek(n, cStream::soCurrent);
}
