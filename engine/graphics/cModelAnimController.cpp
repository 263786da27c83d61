/*
 * Plays named clips on a model instance, either by blending morph keys into the instance's own
 * vertices or by moving the texture offset over the frames of an atlas. Play copies the clip
 * record, applies the loop and length overrides and shows time 0 through SetTime; Update then
 * advances the time. For morphs, Update only works out two keys and a factor and marks them dirty,
 * and Apply writes the vertices later. Texture frames take effect at once in ShowFrame. Access to
 * scene data goes through Data, which gives null once the instance has another mesh.
 */
#include "graphics/cModelAnimController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGSceneData.h"
#include "graphics/cModelInstance.h"

using namespace gscene;

namespace {

// Wraps or clamps a time past the clip's end.
float WrapTime(float t, float length, bool loop) {
  // A looping time of 2.5 in a clip of length 1 becomes 0.5, while a clip that does not loop stays
  // at its end. The test for length 0 avoids fmod by zero, which would give a NaN.
  if (!loop) return length;
  return length > 0.0f ? std::fmod(t, length) : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- base

cModelAnimController::cModelAnimController(cModelInstance* instance)
    : m_instance(instance), m_mesh(instance ? instance->GetMeshObject() : nullptr) {}

cModelAnimController::~cModelAnimController() = default;

bool cModelAnimController::IsTrackPlaying(int) const { return false; }
float cModelAnimController::GetLayerLength(int) const { return 0.0f; }
cMatrix4 cModelAnimController::GetBoneMatrix(const std::string&) const { return cMatrix4::Identity(); }
// Takes effect at once on the running clip of that name, else at its next start.
void cModelAnimController::SetClipLoop(const std::string& name, bool loop) {
  m_clipLoops[name] = loop;
  if (name == m_clipName) SetLoopFlag(loop);
}
void cModelAnimController::SetLoopFlag(bool) {}
// The controllers here read this override in Play, so a running clip keeps its length until it is
// started again.
void cModelAnimController::SetClipLength(const std::string& name, float length) { m_clipLengths[name] = length; }

const gscene::sMesh* cModelAnimController::Mesh() const {
  // Indices and key ranges taken at construction belong to that mesh, so a changed mesh counts as
  // none.
  return m_instance && m_mesh && m_instance->GetMeshObject() == m_mesh ? m_mesh : nullptr;
}

// A result other than null also guarantees that Mesh() and m_instance can be used, and callers
// rely on that after a single test.
const cGSceneData* cModelAnimController::Data() const { return Mesh() ? m_instance->GetData() : nullptr; }

bool cModelAnimController::FindClip(const std::string& name) {
  const cGSceneData* d = Data();
  if (!d) return false;
  for (uint32_t i = Mesh()->clips.first; i < Mesh()->clips.end; ++i) {
    if (name == d->GetString(d->m_clips[i].name)) {
      // Copied by value, so that loop and length overrides change this controller's clip and not
      // the scene data shared with others. When no name matches, the previous clip stays in place.
      m_clip = d->m_clips[i];
      return true;
    }
  }
  return false;
}

float cModelAnimController::GetClipLength(const std::string& name, float fallback) const {
  auto it = m_clipLengths.find(name);
  return it == m_clipLengths.end() ? fallback : it->second;
}

bool cModelAnimController::GetClipLoop(const std::string& name, bool fallback) const {
  auto it = m_clipLoops.find(name);
  return it == m_clipLoops.end() ? fallback : it->second;
}

// ---------------------------------------------------------------- morph

cMorphController::cMorphController(cModelInstance* instance) : cModelAnimController(instance) {
  const cGSceneData* d = Data();
  if (!d || Mesh()->controllerKind != ckMorph) return;
  const sMesh& m = *Mesh();
  m_keyBase = m.keyTimes.first;
  m_keyCount = m.keyTimes.Count();
  const cDirectXVertexBuffer* vb = d->GetVertexBuffer(m.vertexBuffer);
  const uint32_t stride = d->GetStride(m.vertexBuffer);
  const sMorphSet& set = d->m_morphSets[m.controllerIndex];
  for (uint32_t c = set.channels.first; c < set.channels.end; ++c) {
    uint32_t kind = d->m_morphChannels[c].kind;
    // The mode selects how Apply writes the channel: 0 for three floats, 2 for two floats, 1 for
    // not at all.
    sEntry e{kind == 2 ? 1 : kind <= 1 ? 0 : 2, 0};
    uint32_t element = kind == 0 ? cVertexDeclaration::elPosition
                       : kind == 1 ? cVertexDeclaration::elNormal
                       : kind == 2 ? cVertexDeclaration::elDiffuse
                                   : cVertexDeclaration::elTexCoord1 * (kind - 2);
    // Without a vertex buffer the offset becomes the stride, so the size test below turns the
    // channel off.
    e.offset = vb ? vb->GetElementOffset(element) : stride;
    // A channel whose element does not fit in the vertex (or is unknown) is not written.
    const uint32_t size = e.mode == 0 ? 12 : 8;
    // With a stride of 32, two floats at offset 24 end exactly at 32 and fit, while three floats
    // would end at 36 and are skipped.
    if (kind > 10 || e.offset + size > stride) e.mode = 1;
    if (e.mode != 1) m_channelBits |= kind == 0 ? 1 : kind == 1 ? 2 : 4;
    // Skipped channels are stored too, because Apply pairs entry i with the i-th channel of the
    // set.
    m_entries.push_back(e);
  }
}

cModelAnimController* cMorphController::Clone(cModelInstance* instance) const {
  return new cMorphController(instance);
}

// Data() is not tested here, so callers must have done so.
float cMorphController::KeyTime(int k) const { return Data()->m_keyTimes[m_keyBase + uint32_t(k)]; }

void cMorphController::Play(int, const cPlayRequest& request) {
  // Asking again for a looping clip that is already running must not throw it back to its start.
  if (request.name == m_clipName && IsLooping() && m_playing) return;
  if (!FindClip(request.name)) return;
  m_clipName = request.name;
  SetLoopFlag(GetClipLoop(request.name, IsLooping()));
  m_firstKey = m_lastKey = -1;
  // Picks the first key at or after the clip's start, then the first at or after its end, or the
  // mesh's last key if none is that late. With keys at 0, 10, 20 and 30, a clip from 10 to 25 gets
  // keys 1 to 3. If no key reaches the start, m_firstKey stays -1 and the clip does not play.
  for (uint32_t k = 0; k < m_keyCount && m_firstKey < 0; ++k)
    if (KeyTime(int(k)) >= m_clip.first) m_firstKey = int(k);
  if (m_firstKey >= 0) {
    m_lastKey = int(m_keyCount) - 1;
    for (int k = m_firstKey; k < int(m_keyCount); ++k)
      if (KeyTime(k) >= m_clip.last) {
        m_lastKey = k;
        break;
      }
  }
  m_playing = m_firstKey >= 0 && m_lastKey >= 0;
  m_length = m_clip.length = GetClipLength(request.name, m_clip.length);
  // Comes last because it needs the key range and the length set above.
  SetTime(0.0f);
}

void cMorphController::SetLoopFlag(bool loop) {
  m_clip.flags = loop ? (m_clip.flags | kClipLoop) : (m_clip.flags & ~kClipLoop);
}

// Resumes from the current time, and only if Play found a key range.
void cMorphController::Restart() { m_playing = m_firstKey >= 0 && m_lastKey >= 0; }

void cMorphController::Stop(int) { m_playing = false; }

void cMorphController::Rewind() { m_previousKey = m_nextKey = m_firstKey; }

void cMorphController::SetTime(float t) {
  m_time = t;
  if (m_firstKey < 0 || m_lastKey < 0 || !Data()) return;
  if (t > m_length) m_time = WrapTime(t, m_length, IsLooping());
  // The search for the next key only moves forward, so a jump in time has to begin again at the
  // first key.
  Rewind();
  float progress = m_length > 0.0f ? m_time / m_length : 0.0f;
  float value = m_clip.first + (m_clip.last - m_clip.first) * progress;
  while (m_nextKey < m_lastKey && KeyTime(m_nextKey) < value) m_previousKey = m_nextKey++;
  bool playing = m_playing;
  // Update returns early for a stopped controller, so it is switched on for one step of length 0
  // that computes the pose, then put back as it was.
  m_playing = true;
  Update(0.0f);
  m_playing = playing;
}

void cMorphController::Update(float dt) {
  cDirectXVertexBuffer* own = m_instance ? m_instance->GetOwnVertexBuffer() : nullptr;
  // A device reset emptied the copy: take the vertices again and rewrite the channels.
  bool lost = own && own->IsContentLost() && m_instance->MakeOwnVertices();
  if (!m_playing && !lost) return;
  if (m_firstKey < 0 || m_lastKey < 0 || !Data()) return;
  // A stopped controller steps by 0, which marks its present pose dirty so that Apply writes it
  // into the restored vertices.
  Step(m_playing ? dt : 0.0f);
}

void cMorphController::Step(float dt) {
  m_instance->SetChangedChannels(m_channelBits);
  m_time += dt;
  if (m_time > m_length) {
    // A clip that does not loop stops here but still finishes this step, so its final pose is
    // shown.
    m_playing = IsLooping();
    m_time = WrapTime(m_time, m_length, IsLooping());
    Rewind();
  }
  float progress = m_length > 0.0f ? m_time / m_length : 0.0f;
  float value = m_clip.first + (m_clip.last - m_clip.first) * progress;
  // A clip may have its last value below its first, and std::clamp needs the lower bound first.
  value = std::clamp(value, std::min(m_clip.first, m_clip.last), std::max(m_clip.first, m_clip.last));
  while (m_nextKey < m_lastKey && KeyTime(m_nextKey) < value) m_previousKey = m_nextKey++;
  if (m_previousKey == m_nextKey) {
    m_factor = 0.0f;
  } else {
    // In a clip from 10 to 25 at half its length the value is 17.5, between keys at 10 and 20, so
    // the factor is 1 - 2.5 / 10 = 0.75. Two keys at the same time would divide by zero, so the
    // later one is taken whole.
    float next = KeyTime(m_nextKey), span = next - KeyTime(m_previousKey);
    m_factor = span != 0.0f ? 1.0f - (next - value) / span : 1.0f;
  }
  // Rounds to the nearer key instead of blending: 0.4 becomes 0 and 0.5 becomes 1.
  if (m_clip.flags & kClipStep) m_factor = std::trunc(m_factor + 0.5f);
  m_previousIndex = m_previousKey;
  m_nextIndex = m_nextKey;
  m_dirty = true;
}

void cMorphController::Apply(cEffect*) {
  // Vertices are locked and rewritten only after a step has produced a new pose.
  if (!m_dirty) return;
  m_dirty = false;
  const cGSceneData* d = Data();
  cDirectXVertexBuffer* own = m_instance->GetOwnVertexBuffer();
  if (!d || !own || own->GetCount() == 0) return;
  uint8_t* vertices = static_cast<uint8_t*>(own->Lock(0, own->GetCount(), 0));
  if (!vertices) return;
  const uint32_t stride = own->GetStride();
  const sMorphSet& set = d->m_morphSets[Mesh()->controllerIndex];
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const sEntry& e = m_entries[i];
    if (e.mode == 1) continue;
    const sMorphChannel& channel = d->m_morphChannels[set.channels.first + i];
    // The key index counts from the mesh's first key time, so each written channel needs a key for
    // each key time.
    const sRange& prev = d->m_morphKeys[channel.keys.first + uint32_t(m_previousIndex)].values;
    const sRange& next = d->m_morphKeys[channel.keys.first + uint32_t(m_nextIndex)].values;
    // The smallest count keeps reads inside both keys and writes inside the vertex buffer.
    const uint32_t count = std::min({prev.Count(), next.Count(), own->GetCount()});
    const uint32_t floats = e.mode == 0 ? 3 : 2;
    for (uint32_t j = 0; j < count; ++j) {
      const float* p = e.mode == 0 ? &d->m_vector3[prev.first + j].x : &d->m_vector2[prev.first + j].x;
      const float* n = e.mode == 0 ? &d->m_vector3[next.first + j].x : &d->m_vector2[next.first + j].x;
      float out[3];
      // With values 2 and 6 and a factor of 0.75 the result is 2 + 0.75 * 4 = 5.
      for (uint32_t c = 0; c < floats; ++c) out[c] = p[c] + m_factor * (n[c] - p[c]);
      std::memcpy(vertices + size_t(j) * stride + e.offset, out, floats * sizeof(float));
    }
  }
  own->Unlock();
}

// ---------------------------------------------------------------- texture frames

cModelAnimController* cTextureFrameController::Clone(cModelInstance* instance) const {
  return new cTextureFrameController(instance);
}

void cTextureFrameController::Play(int, const cPlayRequest& request) {
  if (!FindClip(request.name)) return;
  m_clipName = request.name;
  m_playing = true;
  m_forward = true;
  SetLoopFlag(GetClipLoop(request.name, IsLooping()));
  m_length = m_clip.length = GetClipLength(request.name, m_clip.length);
  // Unlike the morph controller, this one starts over even when the same looping clip is already
  // running.
  SetTime(0.0f);
}

void cTextureFrameController::SetLoopFlag(bool loop) {
  m_clip.flags = loop ? (m_clip.flags | kClipLoop) : (m_clip.flags & ~kClipLoop);
}

void cTextureFrameController::SetTime(float t) {
  // A time past the end shows the last frame here; wrapping is left to Update.
  float progress = m_length == 0.0f ? 0.0f : std::min(t, m_length) / m_length;
  m_time = t;
  ShowFrame(progress);
}

void cTextureFrameController::Update(float dt) {
  if (!m_playing) return;
  m_instance->SetChangedChannels(cModelInstance::chTexCoords);
  const bool loop = IsLooping();
  if (m_forward) {
    m_time += dt;
    if (m_time > m_length) {
      m_time = WrapTime(m_time, m_length, loop);
      m_playing = loop;
    }
  } else {
    m_time -= dt;
    if (m_time < 0.0f) {
      // Running backwards, a time of -0.5 in a looping clip of length 2 continues at 1.5.
      m_time = loop && m_length > 0.0f ? m_length - std::fmod(-m_time, m_length) : 0.0f;
      m_playing = loop;
    }
  }
  ShowFrame(m_length == 0.0f ? 0.0f : m_time / m_length);
}

void cTextureFrameController::ShowFrame(float progress) {
  const cGSceneData* d = Data();
  if (!d) return;
  const sAtlas& atlas = d->m_atlases[Mesh()->controllerIndex];
  // Adding 0.5 before cutting off rounds to the nearest frame: from 4 to 7 at half progress, 5.5
  // becomes frame 6.
  double frame = std::trunc(double(m_clip.first) + double(m_clip.last - m_clip.first) * progress + 0.5);
  if (!(frame >= 0.0)) frame = 0.0;  // negative, or not a number
  // Limited before the cast, since converting a double that does not fit in uint32_t is undefined.
  if (frame >= double(atlas.frameCount)) frame = atlas.frameCount ? atlas.frameCount - 1.0 : 0.0;
  // The frame number splits into column and row: frame 6 with 4 frames per row is column 2 of row
  // 1, so cells of 0.25 by 0.25 give the offset (0.5, 0.25).
  m_frame = uint32_t(frame);
  // The loader refuses atlases with 0 frames per row.
  m_instance->SetTextureOffset(float(m_frame % atlas.perRow) * atlas.cellWidth,
                               float(m_frame / atlas.perRow) * atlas.cellHeight);
}
