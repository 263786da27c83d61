#pragma once
// The controller of skinned mesh objects: a joint tree, one track per clip,
// the playing tracks blended by weight with fades, and a palette of one
// skinning matrix per bone. The device offers no vertex blending, so the
// positions of the instance's own vertex copy are skinned on the processor.
// A skeleton whose records would index outside the mesh object (a weight's
// vertex, a child range) or that reaches a joint twice is refused: no
// controller is made and the instance draws unskinned.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "graphics/cBoneAnimationTrack.h"
#include "graphics/cModelAnimController.h"

class cSkeletonController : public cModelAnimController {
 public:
  // Null, with one error line, when the instance's skeleton is unsound.
  static std::unique_ptr<cSkeletonController> Create(cModelInstance* instance);
  ~cSkeletonController() override;

  bool NeedsOwnVertexBuffer() const override;
  bool IsLooping() const override { return true; }
  bool IsTrackPlaying(int layer) const override;
  float GetLayerLength(int layer) const override;
  cMatrix4 GetBoneMatrix(const std::string& name) const override;
  void SetTime(float) override {}
  void Update(float dt) override;
  void Play(int mode, const cPlayRequest& request) override;
  void SetLoopFlag(bool) override {}
  void Reserved() override {}
  void Restart() override {}
  void Stop(int mode) override;
  void Apply(cEffect* effect) override;
  cModelAnimController* Clone(cModelInstance* instance) const override;

  // Software skinning of positions (x, y, z first in each vertex): source
  // and target step by `stride`; vertices without influences are skipped.
  struct sInfluence {
    float weight;
    const cMatrix4* matrix;
  };
  static void Skin(const uint8_t* source, uint8_t* target, uint32_t stride,
                   const std::vector<std::vector<sInfluence>>& influences);

  const std::vector<cBoneAnimationTrack*>& GetActiveTracks() const { return m_active; }
  cBoneAnimationTrack* FindTrack(const std::string& clip) const;
  const std::vector<cMatrix4>& GetPalette() const { return m_palette; }
  bool IsPaletteDirty() const { return m_paletteDirty; }

 private:
  explicit cSkeletonController(cModelInstance* instance);
  bool BuildTree(std::string& error);
  bool AddJoints(const gscene::sRange& range, std::vector<sSkeletonJoint>& out, std::vector<bool>& seen,
                 std::string& error);
  bool Finish(std::string& error);
  void BindBones(std::vector<sSkeletonJoint>& joints);
  void UpdateJoint(sSkeletonJoint& joint, const cMatrix4& parent, bool force);
  void UpdateRoots(bool force);

  const cGSceneData* m_data = nullptr;
  const gscene::sMesh* m_meshRecord = nullptr;
  gscene::sSkeleton m_skeleton{};
  std::vector<sSkeletonJoint> m_roots;
  std::vector<cMatrix4> m_palette;
  std::vector<const cMatrix4*> m_boneMatrices;
  std::vector<uint32_t*> m_boneDirty;
  std::vector<std::vector<sInfluence>> m_influences;
  bool m_paletteDirty = false;
  std::map<std::string, std::unique_ptr<cBoneAnimationTrack>> m_tracks;
  std::vector<cBoneAnimationTrack*> m_active;
};
