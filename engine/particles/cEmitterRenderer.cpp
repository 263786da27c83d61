/*
 * Plays a set of emitter descriptions and draws their particles as quads. Update steps the
 * instances under the current camera and sums the surviving particles into m_particleCount. Draw
 * sizes the vertex buffer from that sum and copies the corners the particles already carry, so it
 * shows the state of the last Update that had a camera. SetData may be called again on a running
 * renderer and rebinds the instances in place.
 */
#include "particles/cEmitterRenderer.h"

#include <algorithm>

#include "foundation/Log.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "particles/cBillboardBasis.h"
#include "particles/cEmitterData.h"
#include "resources/cResourceManager.h"

namespace {

// Draw's sort scratch, shared by every renderer (main thread only).
std::vector<const cParticle*>& EmitterSortScratch() {
  static std::vector<const cParticle*> scratch;
  return scratch;
}

}  // namespace

cEmitterRenderer::cEmitterRenderer(const cEmitterData& data) : m_material(new cMaterial()) {
  m_buffer.Init(kParticleQuadFvf);
  name = data.m_name;
  SetData(data);
}

cEmitterRenderer::~cEmitterRenderer() = default;

void cEmitterRenderer::SetData(const cEmitterData& data) {
  m_data = &data;
  SetTexture(data.m_texture.Get());
  duration = 0;
  const size_t count = data.m_emitters.size();
  for (size_t i = 0; i < count; ++i) {
    const cEmitterDesc& desc = *data.m_emitters[i];
    if (i < m_instances.size())
      m_instances[i]->Reset(desc);
    else
      m_instances.push_back(std::make_unique<cEmitterInstance>(desc));
    duration = std::max(duration, desc.m_duration);
  }
  // At least `count` instances exist after the loop, so this drops the surplus and never grows the
  // list with null pointers.
  if (m_instances.size() > count) m_instances.resize(count);
}

void cEmitterRenderer::SetTexture(cResource* texture) {
  cMaterial& material = *m_material;
  material.m_stages.resize(1);
  material.m_stageStates.assign(1, cTextureStageState());
  cTextureStageState& combiner = material.m_stageStates[0];
  combiner.colorOp = combiner.alphaOp = cTextureStageState::kModulate;
  combiner.colorArg1 = combiner.alphaArg1 = cTextureStageState::kTexture;
  combiner.colorArg2 = combiner.alphaArg2 = cTextureStageState::kDiffuse;
  material.m_stages[0].SetTexture(texture);
}

void cEmitterRenderer::SetShader(const std::string& shaderName) {
  // Effects are off: the shader is only kept on the material.
  cResource* shader = cResourceManager::FindShader(shaderName);
  m_material->SetEffect(shader);
  if (shader) cResourceManager::ReleaseResource(shader);
}

void cEmitterRenderer::RestartInstances() {
  // Live particles and the accumulator stay, so a looping effect goes on without a gap.
  for (auto& instance : m_instances) instance->m_time = 0;
}

void cEmitterRenderer::RewindAll() {
  RestartInstances();
  elapsed = 0;
}

void cEmitterRenderer::Update(float dt, const cColorRGBA& colour) {
  if (!playing) return;
  dt *= speedFactor;
  elapsed += dt;
  const cCameraView* camera = cCameraView::GetCurrent();
  // Without a camera the run's elapsed time still advances, but the instances stand still.
  if (!camera) return;
  const cBillboardBasis basis = cBillboardBasis::FromView(camera->GetViewMatrix());
  // Step adds to the count, so it has to start from zero each frame.
  m_particleCount = 0;
  bool allDone = true, anyParticles = false;
  for (auto& instance : m_instances) {
    instance->Step(position, basis, dt, m_particleCount, loop, colour);
    // Needs all instances past their end. With no instances allDone stays true, and a run that
    // does not loop stops at its first Update.
    allDone = allDone && instance->m_duration <= instance->m_time;
    anyParticles = anyParticles || !instance->m_particles.empty();
    if (instance->m_spawnCapped) WarnOnceAboutCap();
  }
  if (!allDone) return;
  if (loop) {
    RewindAll();
  } else if (!anyParticles) {
    // A run that does not loop goes on after its duration until the last particle is gone, then is
    // left rewound for the next start.
    RewindAll();
    playing = false;
  }
}

void cEmitterRenderer::WarnOnceAboutCap() {
  if (m_warnedAboutCap) return;
  m_warnedAboutCap = true;
  DK_WARNING("Emitter \"%s\": spawning stops at %zu live particles per emitter", name.c_str(),
             cEmitterInstance::kMaxParticles);
}

void cEmitterRenderer::Draw() {
  // FillVertices writes four corners per particle without checking the room, so this count must
  // not be below the particles held.
  const uint32_t vertices = 4 * m_particleCount;
  m_buffer.Resize(vertices);
  if (vertices == 0) return;
  auto* out = static_cast<sParticleVertex*>(m_buffer.Lock(0, vertices, cDirectXVertexBuffer::kLockDiscard));
  if (!out) return;
  FillVertices(out);
  m_buffer.Unlock();
  DrawQuads(m_particleCount);
}

void cEmitterRenderer::FillVertices(sParticleVertex* out) {
  std::vector<const cParticle*>& sorted = EmitterSortScratch();
  for (const auto& instance : m_instances) {
    sorted.clear();
    for (const cParticle& particle : instance->m_particles) sorted.push_back(&particle);
    // Sorts pointers, which spares moving whole particles; they hold until m_particles next
    // changes.
    std::sort(sorted.begin(), sorted.end(),
              [](const cParticle* a, const cParticle* b) { return a->m_depth < b->m_depth; });
    for (const cParticle* particle : sorted) out = std::copy(particle->m_vertices.begin(), particle->m_vertices.end(), out);
  }
}

void cEmitterRenderer::DrawQuads(uint32_t quads) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  if (!g || !g->GetDevice()) return;
  m_buffer.Bind();
  UseParticleQuadIndices(*g);
  const bool depth = g->GetZEnable();
  // The colour stays white afterwards: later draws rely on it.
  cMaterial::SetCurrentColor(1, 1, 1, 1);
  // With the depth test off the order of the quads decides which one lies on top.
  g->SetZEnable(false);
  m_material->Begin();
  DrawParticleQuadBatches(*g, quads);
  m_material->End();
  g->SetZEnable(depth);
}
