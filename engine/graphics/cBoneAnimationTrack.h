#pragma once
// One clip of a skinned mesh object as the skeleton controller plays it: the
// bone tracks of the skeleton bound to the joints they move, a key cursor
// over the object's key times, and the weight with its fade in and out.
// Tracks always wrap at their play length.

#include <cstdint>
#include <vector>

#include "foundation/cMatrix4.h"
#include "foundation/cQuaternion.h"
#include "foundation/cVector3.h"
#include "graphics/GSceneFormat.h"

class cGSceneData;
class cSkeletonController;

// A node of the skeleton: the stored record's rest pose, its children and
// the sums the tracks add into while a pose is built.
struct sSkeletonJoint {
  uint32_t id = 0;
  uint32_t bone = 0;  // palette slot; at or beyond the bone count: none
  cVector3 restScale{1, 1, 1};
  cVector3 restTranslation;
  cQuaternion restRotation;
  std::vector<sSkeletonJoint> children;
  cMatrix4 matrix;  // model space
  cVector3 scaleSum, translationSum;
  cQuaternion rotationSum{0, 0, 0, 0};
  float scaleWeight = 0, translationWeight = 0, rotationWeight = 0;
  uint32_t dirty = 0;

  void Reset();
};

class cBoneAnimationTrack {
 public:
  enum eState : uint32_t { stFadingIn = 0, stPlaying = 1, stFadingOut = 2, stStopped = 3 };

  // Binds the skeleton's bone tracks to joints of `roots` by id; tracks of
  // ids that no joint has are skipped.
  cBoneAnimationTrack(cSkeletonController* controller, const cGSceneData& data, const gscene::sMesh& mesh,
                      const gscene::sClip& clip, std::vector<sSkeletonJoint>& roots);

  void Start(int layer, float targetWeight, float fadeIn, float fadeOut, bool flag);
  void Update(float dt);
  void FadeOut();
  void SetSampleWeights(float sampleWeight, float rotationWeight);
  void Seek(float time);
  void Sample();

  uint32_t GetState() const { return m_state; }
  int GetLayer() const { return m_layer; }
  float GetWeight() const { return m_weight; }
  float GetLength() const { return m_length; }
  float GetTime() const { return m_time; }
  uint32_t GetPreviousKey() const { return m_previousKey; }
  uint32_t GetNextKey() const { return m_nextKey; }
  const gscene::sClip& GetClip() const { return m_clip; }
  size_t GetChannelCount() const { return m_channels.size(); }

 private:
  struct sChannel {
    sSkeletonJoint* joint;
    gscene::sRange scales, rotations, translations;  // empty: not animated
  };
  float KeyTime(uint32_t k) const { return m_keyTimes[k]; }
  void ResetCursor(float time);
  // Key k of a channel's range; the last one when the range is short.
  static uint32_t KeyIndex(const gscene::sRange& r, uint32_t k) { return r.first + (k < r.Count() ? k : r.Count() - 1); }

  cSkeletonController* m_controller;
  const cGSceneData* m_data;
  gscene::sClip m_clip;
  std::vector<sChannel> m_channels;
  uint32_t m_state = stStopped;
  const float* m_keyTimes = nullptr;
  uint32_t m_keyCount = 0;
  int m_layer = 0;
  uint32_t m_firstKey = 0, m_lastKey = 0;
  uint32_t m_previousKey = 0, m_nextKey = 0;
  bool m_flag = false;
  float m_targetWeight = 1.0f;
  float m_rotationWeight = 1.0f;
  float m_weight = 1.0f;
  float m_fadeIn = 0.0f, m_fadeOut = 0.0f;
  float m_time = 0.0f;
  float m_elapsed = 0.0f;
  float m_length = 1.0f;
  float m_sampleWeight = 1.0f;
};
