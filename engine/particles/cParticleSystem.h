#pragma once
// The running form of one "particle" resource: bursts of particles at a
// fixed interval inside an emission window of a repeating cycle, started by
// one of the description's modes, moved, turned towards the camera, coloured
// along the colour keys, kept sorted by depth and drawn as one set of
// textured quads. Bursts start at the system's position, or scattered
// inside the outline of a shape source. Built on loader threads too:
// construction touches CPU memory only (the vertex buffer becomes dynamic
// at the first draw); Update and Draw run on the main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/cMatrix4.h"
#include "graphics/cCollisionShape.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "particles/ParticleQuads.h"
#include "particles/cPSystemParticle.h"
#include "scene/ParticleSystemRuntime.h"

class cParticleSystemDesc;
class cResource;

class cParticleSystem : public cParticleSystemRuntime {
 public:
  // Most live particles of one system: bursts stop there (one warning).
  static constexpr uint32_t kMaxLiveParticles = 65536;
  // Bound of the starting capacity the rates ask for (it grows as needed).
  static constexpr uint32_t kMaxStartCapacity = kMaxLiveParticles;

  struct sModeTimes {
    float duration = 0;
    bool loop = false;
  };

  // Inactive, no particles. `desc` is not owned: the owner keeps its
  // resource alive. Takes one reference on the named texture.
  explicit cParticleSystem(const cParticleSystemDesc& desc);
  ~cParticleSystem() override;
  cParticleSystem(const cParticleSystem&) = delete;
  cParticleSystem& operator=(const cParticleSystem&) = delete;

  // The starting particle capacity the rates ask for: (lifetime + variance)
  // x count / interval, truncated; 0 when that is not a finite, non-negative
  // number, at most kMaxStartCapacity.
  static uint32_t StartCapacity(const cParticleSystemDesc& desc);

  void SetMatrix(const cMatrix4& world) override { m_matrix = world; }
  void SetMode(const std::string& name) override;
  void FinishLoop() override;
  void Update(float dt) override;
  void Draw() override;
  // Sets the shape source and builds the shape from its mesh.
  void SetCollisionSource(cModelInstance* source) override;
  // Deletes every particle.
  void Clear();

  std::vector<std::unique_ptr<cPSystemParticle>> m_particles;  // ascending depth after Update
  cCollisionShape m_shape;
  float m_time = 0;       // position in the cycle, seconds
  float m_emitTimer = 0;  // time since the last burst
  std::map<std::string, sModeTimes> m_modes;
  cResource* m_texture = nullptr;  // one reference held
  bool m_prevMatrixValid = false;
  const cParticleSystemDesc* m_desc = nullptr;
  cMatrix4 m_matrix;
  cMatrix4 m_prevMatrix;  // m_matrix at the previous burst
  cDirectXVertexBuffer m_vertexBuffer;
  bool m_warnedAboutCap = false;

 private:
  bool BurstDue() const;
  int32_t BurstSize();
  void BurstInShape();
  void BurstAtMatrix();
  void AddParticle(const cMatrix4& birth, const cVector3& movement);
  void StepParticles(float dt);
  void ApplyDrawStates();
  void DrawBatches(uint32_t quads);
};
