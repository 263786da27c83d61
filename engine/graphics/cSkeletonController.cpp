/*
 * Animates a skinned mesh on the CPU: clip tracks pose a joint tree, the tree yields one palette
 * matrix for each bone, and Skin moves the vertex positions in the instance's own buffer.
 * BuildTree and Finish must succeed before use. Finish stores pointers into m_roots and m_palette,
 * so neither may be reallocated afterwards. Update advances and samples the tracks and rebuilds
 * the palette; Apply then writes the skinned vertices.
 */
#include "graphics/cSkeletonController.h"

#include <cmath>
#include <cstring>

#include "foundation/Log.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGSceneData.h"
#include "graphics/cModelInstance.h"

using namespace gscene;

namespace {

// The device offers no vertex blending: both counts stay 0.
constexpr int kDeviceBlendMatrices = 0;
constexpr int kDeviceMaxBlendIndex = 0;

void ResetJoints(std::vector<sSkeletonJoint>& joints) {
  for (sSkeletonJoint& j : joints) {
    j.Reset();
    ResetJoints(j.children);
  }
}

cMatrix4 FromRows(const float m[16]) {
  cMatrix4 r;
  std::memcpy(r.Data(), m, sizeof(float) * 16);
  return r;
}

}  // namespace

cSkeletonController::cSkeletonController(cModelInstance* instance) : cModelAnimController(instance) {}

cSkeletonController::~cSkeletonController() = default;

std::unique_ptr<cSkeletonController> cSkeletonController::Create(cModelInstance* instance) {
  std::unique_ptr<cSkeletonController> c(new cSkeletonController(instance));
  std::string error;
  if (!c->BuildTree(error) || !c->Finish(error)) {
    DK_ERROR("skeleton of \"%s\" refused: %s", instance && instance->GetGScene() ? instance->GetGScene()->GetName().c_str() : "",
             error.c_str());
    return nullptr;
  }
  c->UpdateRoots(false);
  return c;
}

// With both device counts at 0 this is always true, so Finish always goes on to build the
// influences for CPU skinning.
bool cSkeletonController::NeedsOwnVertexBuffer() const {
  return kDeviceBlendMatrices < 4 || kDeviceMaxBlendIndex < 80;
}

bool cSkeletonController::BuildTree(std::string& error) {
  m_data = Data();
  m_meshRecord = Mesh();
  if (!m_data || m_meshRecord->controllerKind != ckSkeleton || m_meshRecord->controllerIndex >= m_data->m_skeletons.size()) {
    error = "no skeleton";
    return false;
  }
  m_skeleton = m_data->m_skeletons[m_meshRecord->controllerIndex];
  std::vector<bool> seen(m_data->m_joints.size(), false);
  return AddJoints(m_skeleton.roots, m_roots, seen, error);
}

// Depth first, children in order. A joint reached twice would make the tree
// endless (a child range pointing back up), so it refuses the skeleton.
bool cSkeletonController::AddJoints(const sRange& range, std::vector<sSkeletonJoint>& out, std::vector<bool>& seen,
                                    std::string& error) {
  if (range.end > m_data->m_joints.size() || range.first > range.end) {
    error = "joint range outside the joint table";
    return false;
  }
  out.reserve(range.Count());
  for (uint32_t i = range.first; i < range.end; ++i) {
    if (seen[i]) {
      error = "joint " + std::to_string(i) + " reached twice";
      return false;
    }
    seen[i] = true;
    const sJoint& record = m_data->m_joints[i];
    sSkeletonJoint joint;
    joint.id = record.id;
    joint.bone = record.bone;
    joint.restScale = {record.scale[0], record.scale[1], record.scale[2]};
    joint.restTranslation = {record.translation[0], record.translation[1], record.translation[2]};
    joint.restRotation = {record.rotation[0], record.rotation[1], record.rotation[2], record.rotation[3]};
    out.push_back(std::move(joint));
    if (!AddJoints(record.children, out.back().children, seen, error)) return false;
  }
  return true;
}

// Everything after the tree: bone pointers, tracks, palette and influences.
bool cSkeletonController::Finish(std::string& error) {
  const uint32_t bones = m_skeleton.bones.Count();
  // Bones that no joint claims stay null, and Update then leaves their palette entries as they
  // are.
  m_boneMatrices.assign(bones, nullptr);
  m_boneDirty.assign(bones, nullptr);
  BindBones(m_roots);
  m_tracks.clear();
  for (uint32_t c = m_meshRecord->clips.first; c < m_meshRecord->clips.end; ++c) {
    const sClip& clip = m_data->m_clips[c];
    m_tracks[m_data->GetString(clip.name)] =
        std::make_unique<cBoneAnimationTrack>(this, *m_data, *m_meshRecord, clip, m_roots);
  }
  m_active.clear();
  m_active.reserve(8);
  // Sized before the influences below take addresses of its elements; reallocating it later would
  // leave them dangling.
  m_palette.assign(bones, cMatrix4::Identity());
  m_influences.clear();
  if (!NeedsOwnVertexBuffer()) return true;
  const uint32_t count = m_meshRecord->vertices.Count();
  m_influences.resize(count);
  // Turns the weights stored per bone into a list per vertex: if bones 0 and 2 both weight vertex
  // 5, entry 5 gets two influences, pointing at palette entries 0 and 2.
  for (uint32_t b = 0; b < bones; ++b) {
    const sBone& bone = m_data->m_bones[m_skeleton.bones.first + b];
    for (uint32_t w = bone.weights.first; w < bone.weights.end; ++w) {
      const sBoneWeight& weight = m_data->m_boneWeights[w];
      if (weight.vertex >= count) {
        error = "weight " + std::to_string(w) + " names vertex " + std::to_string(weight.vertex) + " of " +
                std::to_string(count);
        return false;
      }
      m_influences[weight.vertex].push_back({weight.weight, &m_palette[b]});
    }
  }
  // Skin reads and writes three floats, 12 bytes, at the start of a vertex, so a smaller stride
  // would run into the next one.
  if (count && m_data->GetStride(m_meshRecord->vertexBuffer) < 12) {
    error = "vertices without positions";
    return false;
  }
  return true;
}

// A joint whose bone number is out of range still moves its children but drives no palette entry.
// If two joints name one bone, the later in depth-first order wins.
void cSkeletonController::BindBones(std::vector<sSkeletonJoint>& joints) {
  for (sSkeletonJoint& j : joints) {
    if (j.bone < m_boneMatrices.size()) {
      m_boneMatrices[j.bone] = &j.matrix;
      m_boneDirty[j.bone] = &j.dirty;
    }
    BindBones(j.children);
  }
}

cBoneAnimationTrack* cSkeletonController::FindTrack(const std::string& clip) const {
  auto it = m_tracks.find(clip);
  return it == m_tracks.end() ? nullptr : it->second.get();
}

bool cSkeletonController::IsTrackPlaying(int layer) const {
  for (const cBoneAnimationTrack* t : m_active)
    if (t->GetLayer() == layer && t->GetState() != cBoneAnimationTrack::stStopped) return true;
  return false;
}

float cSkeletonController::GetLayerLength(int layer) const {
  float length = 0.0f;
  for (const cBoneAnimationTrack* t : m_active)
    if (t->GetLayer() == layer && t->GetLength() > length) length = t->GetLength();
  return length;
}

// Returns the palette entry, which combines the bone's offset with its joint matrix, not the joint
// matrix alone; an unknown name gives identity.
cMatrix4 cSkeletonController::GetBoneMatrix(const std::string& name) const {
  if (m_data && Data())
    for (uint32_t b = 0; b < m_palette.size(); ++b)
      if (name == m_data->GetString(m_data->m_bones[m_skeleton.bones.first + b].name)) return m_palette[b];
  return cMatrix4::Identity();
}

// A track already in m_active is not restarted, even when the request names another layer. Stop
// runs before the new track joins the list, or it would fade that one too.
void cSkeletonController::Play(int mode, const cPlayRequest& request) {
  cBoneAnimationTrack* track = FindTrack(request.name);
  if (!track) return;
  for (const cBoneAnimationTrack* t : m_active)
    if (t == track) return;
  Stop(mode);
  m_playing = true;
  track->Start(mode, request.weight, request.fadeIn, request.fadeOut, request.flag);
  m_active.push_back(track);
}

void cSkeletonController::Stop(int mode) {
  for (cBoneAnimationTrack* t : m_active)
    if (t->GetLayer() == mode) t->FadeOut();
}

void cSkeletonController::Update(float dt) {
  cDirectXVertexBuffer* own = m_instance ? m_instance->GetOwnVertexBuffer() : nullptr;
  const bool lost = own && own->IsContentLost();
  if ((m_active.empty() && !lost) || !Data()) return;
  // A device reset emptied the copy: take the vertices again; the palette skins them anew.
  if (lost) m_instance->MakeOwnVertices();
  ResetJoints(m_roots);
  float total = 0.0f;
  bool any = false;
  for (size_t i = 0; i < m_active.size();) {
    cBoneAnimationTrack* t = m_active[i];
    t->Update(dt);
    if (t->GetState() == cBoneAnimationTrack::stStopped) {
      // The index stays put, because erasing slides the next track into this slot.
      m_active.erase(m_active.begin() + std::ptrdiff_t(i));
      continue;
    }
    total += t->GetWeight();
    any = true;
    ++i;
  }
  m_playing = any;
  // A total near zero would make the division below blow up; returning here keeps the last
  // palette.
  if (!any || total <= 0.0001f) return;
  m_instance->SetChangedChannels(cModelInstance::chPositions);
  for (cBoneAnimationTrack* t : m_active) {
    // Scales the weights so that they add up to 1: two tracks at 1.0 get 0.5 each, while 0.75 and
    // 0.25 stay as they are.
    t->SetSampleWeights(t->GetWeight() / total, t->GetWeight() / total);
    t->Sample();
  }
  UpdateRoots(true);
  // A vertex passes through the bone's offset first and the joint's matrix second, since Skin
  // multiplies positions as row vectors.
  for (uint32_t b = 0; b < m_palette.size(); ++b)
    if (m_boneMatrices[b] && *m_boneDirty[b])
      FromRows(m_data->m_bones[m_skeleton.bones.first + b].offset).Multiply(m_palette[b], *m_boneMatrices[b]);
  m_paletteDirty = true;
}

void cSkeletonController::UpdateRoots(bool force) {
  for (sSkeletonJoint& j : m_roots) UpdateJoint(j, cMatrix4::Identity(), force);
}

// A clean joint passes its stored matrix down and lets each child decide for itself. A recomputed
// joint forces its whole subtree, since every child matrix contains the parent's.
void cSkeletonController::UpdateJoint(sSkeletonJoint& j, const cMatrix4& parent, bool force) {
  if (!force && !j.dirty) {
    for (sSkeletonJoint& child : j.children) UpdateJoint(child, j.matrix, false);
    return;
  }
  cQuaternion rotation = j.restRotation;
  if (j.rotationWeight > 0.0001f) {
    j.rotationSum.Slerp(rotation, j.restRotation, 1.0f - j.rotationWeight);
    // Blending unequal rotations shortens the sum; a shorter quaternion would shrink the bone.
    const float length = std::sqrt(rotation.Dot(rotation));
    if (length > 0.0f) rotation = {rotation.x / length, rotation.y / length, rotation.z / length, rotation.w / length};
  }
  // The sums are used as they stand and rest fills the missing share: weight 0.75, sum 1.5 and
  // rest 1 give 1.5 + 0.25 = 1.75.
  const cVector3 scale = j.scaleWeight > 0.0001f ? j.scaleSum + j.restScale * (1.0f - j.scaleWeight) : j.restScale;
  const cVector3 translation = j.translationWeight > 0.0001f
                                   ? j.translationSum + j.restTranslation * (1.0f - j.translationWeight)
                                   : j.restTranslation;
  cMatrix4 local;
  local.FromQuaternion(rotation);
  local.ScaleAxes(scale);
  // Set after the scaling, so the scale does not act on the joint's own translation.
  local.SetTranslationRow(translation);
  local.Multiply(j.matrix, parent);
  j.dirty = 1;
  for (sSkeletonJoint& child : j.children) UpdateJoint(child, j.matrix, true);
}

// Walks both buffers one vertex at a time and overwrites just the position; other vertex data, and
// vertices without influences, keep what the target holds. Weights are applied as given, without
// normalising.
void cSkeletonController::Skin(const uint8_t* source, uint8_t* target, uint32_t stride,
                               const std::vector<std::vector<sInfluence>>& influences) {
  for (const std::vector<sInfluence>& list : influences) {
    if (!list.empty()) {
      float p[3], out[3] = {0, 0, 0};
      std::memcpy(p, source, sizeof p);
      for (const sInfluence& in : list) {
        const auto& m = in.matrix->m;
        // Row 3 holds the translation. A point at x = 2, under a matrix that only moves x by 4,
        // adds 0.5 * (2 + 4) = 3 at weight 0.5.
        for (int c = 0; c < 3; ++c) out[c] += in.weight * (p[0] * m[0][c] + p[1] * m[1][c] + p[2] * m[2][c] + m[3][c]);
      }
      std::memcpy(target, out, sizeof out);
    }
    source += stride;
    target += stride;
  }
}

void cSkeletonController::Apply(cEffect*) {
  if (!m_paletteDirty || !Data()) return;
  cDirectXVertexBuffer* own = m_instance->GetOwnVertexBuffer();
  const cDirectXVertexBuffer* shared = m_data->GetVertexBuffer(m_meshRecord->vertexBuffer);
  const uint32_t count = uint32_t(m_influences.size());
  if (!own || !shared || own->GetCount() < count || own->GetStride() != m_data->GetStride(m_meshRecord->vertexBuffer))
    return;
  auto* target = static_cast<uint8_t*>(own->Lock(0, own->GetCount(), 0));
  if (!target) return;
  // The mesh's vertices start at vertices.first in the shared buffer but at 0 in the instance's
  // own. Reading the shared, undeformed positions keeps deformation from piling up between calls.
  const uint8_t* source = shared->GetData() + size_t(m_meshRecord->vertices.first) * own->GetStride();
  Skin(source, target, own->GetStride(), m_influences);
  own->Unlock();
}

// Copies the joint tree but runs Finish again, since bone pointers, tracks and influences must
// refer to the clone's own joints and palette. The clone starts with no active tracks. Returns
// null if Finish fails; otherwise the caller owns the result.
cModelAnimController* cSkeletonController::Clone(cModelInstance* instance) const {
  std::unique_ptr<cSkeletonController> c(new cSkeletonController(instance));
  c->m_data = m_data;
  c->m_meshRecord = m_meshRecord;
  c->m_skeleton = m_skeleton;
  c->m_roots = m_roots;
  std::string error;
  if (!m_data || !c->Finish(error)) return nullptr;
  // Has to follow Finish, which resets the palette to identity.
  c->m_palette = m_palette;
  c->UpdateRoots(true);
  return c.release();
}
