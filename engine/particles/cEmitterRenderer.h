#pragma once
// The running form of one "emitter" resource on an emitter object: one
// instance per emitter description, stepped every frame under the camera
// applied last, and all their particles drawn as camera-facing quads from
// one vertex buffer with one material (texture x vertex colour). Built on
// loader threads too: construction touches CPU memory only.

#include <memory>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cMaterial.h"
#include "particles/ParticleQuads.h"
#include "particles/cEmitterInstance.h"
#include "scene/EmitterRuntime.h"

class cEmitterData;
class cResource;

class cEmitterRenderer : public cEmitterRuntime {
 public:
  // Stopped, no particles; `data` is not owned and must outlive the renderer.
  explicit cEmitterRenderer(const cEmitterData& data);
  ~cEmitterRenderer() override;

  // Binds the data: its texture, one instance per description (reused
  // instances keep their time and particles) and the longest duration.
  void SetData(const cEmitterData& data);
  // One stage modulating the texture (may be null) by the vertex colour.
  void SetTexture(cResource* texture);

  void Update(float dt, const cColorRGBA& colour) override;
  void Draw() override;
  void RestartInstances() override;
  void SetShader(const std::string& name) override;

  const std::vector<std::unique_ptr<cEmitterInstance>>& GetInstances() const { return m_instances; }
  uint32_t GetParticleCount() const { return m_particleCount; }
  const cDirectXVertexBuffer& GetVertexBuffer() const { return m_buffer; }
  cMaterial& GetMaterial() { return *m_material.Get(); }

 private:
  // Every instance and the run back to time 0.
  void RewindAll();
  void WarnOnceAboutCap();
  // The quads of all instances, each instance's by ascending depth.
  void FillVertices(sParticleVertex* out);
  void DrawQuads(uint32_t quads);

  const cEmitterData* m_data = nullptr;
  std::vector<std::unique_ptr<cEmitterInstance>> m_instances;
  cDirectXVertexBuffer m_buffer;
  SharedPtr<cMaterial> m_material;
  uint32_t m_particleCount = 0;
  bool m_warnedAboutCap = false;
};
