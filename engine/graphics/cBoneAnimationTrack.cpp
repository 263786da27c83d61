/*
 * Turns play time into a pair of neighbouring keys and adds the weighted blend of their values
 * into joints that tracks share. The constructor binds channels to joints and finds the clip's key
 * bounds, Start sets up the fade, Update advances the clocks and Sample adds the pose. m_time
 * drives the pose, while m_elapsed times the current fade. Joint sums must be cleared with Reset
 * before a new pose is gathered.
 */
#include "graphics/cBoneAnimationTrack.h"

#include <algorithm>
#include <cmath>

#include "graphics/cGSceneData.h"
#include "graphics/cSkeletonController.h"

using namespace gscene;

// Clears this joint only, not its children. The rotation starts at all zeros rather than identity
// because it is a sum.
void sSkeletonJoint::Reset() {
  scaleSum = translationSum = cVector3();
  rotationSum = cQuaternion(0, 0, 0, 0);
  scaleWeight = translationWeight = rotationWeight = 0;
  dirty = 0;
}

namespace {

// Searches depth first, so of two joints with the same id the first in that order wins. The result
// points into the vectors, which must not be resized while a track holds it.
sSkeletonJoint* FindJoint(std::vector<sSkeletonJoint>& joints, uint32_t id) {
  for (sSkeletonJoint& j : joints) {
    if (j.id == id) return &j;
    if (sSkeletonJoint* found = FindJoint(j.children, id)) return found;
  }
  return nullptr;
}

}  // namespace

cBoneAnimationTrack::cBoneAnimationTrack(cSkeletonController* controller, const cGSceneData& data,
                                         const sMesh& mesh, const sClip& clip, std::vector<sSkeletonJoint>& roots)
    : m_controller(controller), m_data(&data), m_clip(clip) {
  const sSkeleton& skeleton = data.m_skeletons[mesh.controllerIndex];
  for (uint32_t t = skeleton.tracks.first; t < skeleton.tracks.end; ++t) {
    const sBoneTrack& track = data.m_boneTracks[t];
    if (sSkeletonJoint* joint = FindJoint(roots, track.joint))
      m_channels.push_back({joint, track.scales, track.rotations, track.translations});
  }
  m_keyCount = mesh.keyTimes.Count();
  m_keyTimes = m_keyCount ? &data.m_keyTimes[mesh.keyTimes.first] : nullptr;
  if (m_keyCount > 1) {
    // Stops at the last key when no time is large enough. Key times 0, 10, 20, 30 and a clip from
    // 10 to 25 give keys 1 and 3.
    auto firstAtLeast = [&](float value) {
      uint32_t k = 0;
      while (k < m_keyCount - 1 && KeyTime(k) < value) ++k;
      return k;
    };
    m_firstKey = firstAtLeast(clip.first);
    m_lastKey = firstAtLeast(clip.last);
  }
  ResetCursor(0.0f);
}

// Leaves the cursor on the keys around `time`. With key times 0, 10, 20, 30, all within the clip,
// 12 gives previous 1 and next 2; at or before the first key both are the same.
void cBoneAnimationTrack::ResetCursor(float time) {
  m_previousKey = m_nextKey = m_firstKey;
  while (m_nextKey < m_lastKey && KeyTime(m_nextKey) < time) m_previousKey = m_nextKey++;
}

void cBoneAnimationTrack::Start(int layer, float targetWeight, float fadeIn, float fadeOut, bool flag) {
  m_targetWeight = targetWeight;
  m_weight = 0.0f;
  m_layer = layer;
  m_flag = flag;
  m_fadeIn = fadeIn;
  m_fadeOut = fadeOut;
  m_state = stFadingIn;
  m_elapsed = 0.0f;
  m_time = 0.0f;
  m_length = m_controller->GetClipLength(m_data->GetString(m_clip.name), 1.0f);
  ResetCursor(0.0f);
}

// A fade of no time is a jump (and no division by zero).
void cBoneAnimationTrack::Update(float dt) {
  // The weight moves by dt over the fade time, whatever the target: with a fade of 0.5, a dt of
  // 0.1 adds 0.2. A low target is thus reached early, but the state changes only when the full
  // fade time has passed.
  m_elapsed += dt;
  m_time += dt;
  if (m_state == stFadingIn) {
    m_weight = m_fadeIn > 0.0f ? std::min(m_weight + dt / m_fadeIn, m_targetWeight) : m_targetWeight;
    if (m_elapsed >= m_fadeIn) m_state = stPlaying;
  } else if (m_state == stFadingOut) {
    m_weight = m_fadeOut > 0.0f ? std::max(m_weight - dt / m_fadeOut, 0.0f) : 0.0f;
    if (m_elapsed >= m_fadeOut) m_state = stStopped;
  }
}

void cBoneAnimationTrack::FadeOut() {
  // A repeated call must not restart the clock of a fade that is already running.
  if (m_state == stFadingOut || m_state == stStopped) return;
  m_state = stFadingOut;
  m_elapsed = 0.0f;
}

void cBoneAnimationTrack::SetSampleWeights(float sampleWeight, float rotationWeight) {
  m_sampleWeight = sampleWeight;
  m_rotationWeight = rotationWeight;
}

void cBoneAnimationTrack::Seek(float time) {
  m_time = time;
  ResetCursor(time);
}

void cBoneAnimationTrack::Sample() {
  if (!m_keyTimes) return;
  // The cursor only moves forward, so wrapping has to go through Seek to set it back. A time of
  // 4.5 with length 2 becomes 0.5.
  if (m_length <= m_time) Seek(m_length > 0.0f ? std::fmod(m_time, m_length) : 0.0f);
  const float progress = m_length > 0.0f ? m_time / m_length : 0.0f;
  // Play time is scaled onto the clip's key times: 0.5 of length 2 is a quarter, which between
  // keys at 10 and 30 gives 15.
  const float value = KeyTime(m_firstKey) + progress * (KeyTime(m_lastKey) - KeyTime(m_firstKey));
  while (m_nextKey < m_lastKey && KeyTime(m_nextKey) < value) m_previousKey = m_nextKey++;
  float f = 0.0f;
  if (m_previousKey != m_nextKey) {
    const float span = KeyTime(m_nextKey) - KeyTime(m_previousKey);
    f = span != 0.0f ? (value - KeyTime(m_previousKey)) / span : 0.0f;
  }
  const cGSceneData& d = *m_data;
  for (sChannel& c : m_channels) {
    sSkeletonJoint& j = *c.joint;
    if (c.rotations.Count()) {
      const sQuat& a = d.m_quaternions[KeyIndex(c.rotations, m_previousKey)];
      const sQuat& b = d.m_quaternions[KeyIndex(c.rotations, m_nextKey)];
      cQuaternion q;
      cQuaternion(a.x, a.y, a.z, a.w).Slerp(q, cQuaternion(b.x, b.y, b.z, b.w), f);
      j.rotationSum = {j.rotationSum.x + q.x * m_rotationWeight, j.rotationSum.y + q.y * m_rotationWeight,
                       j.rotationSum.z + q.z * m_rotationWeight, j.rotationSum.w + q.w * m_rotationWeight};
      j.rotationWeight += m_sampleWeight;
      j.dirty = 1;
    }
    // Sum and weight grow together, so dividing one by the other gives the average: 2 at weight
    // 0.25 and 4 at 0.75 sum to 3.5 over 1. The empty test must come first, since KeyIndex would
    // wrap on a count of 0.
    auto blend = [&](const sRange& r, cVector3& sum, float& weight) {
      if (!r.Count()) return;
      const cVector3& a = d.m_vector3[KeyIndex(r, m_previousKey)];
      const cVector3& b = d.m_vector3[KeyIndex(r, m_nextKey)];
      sum += (a + (b - a) * f) * m_sampleWeight;
      weight += m_sampleWeight;
      j.dirty = 1;
    };
    blend(c.scales, j.scaleSum, j.scaleWeight);
    blend(c.translations, j.translationSum, j.translationWeight);
  }
}
