#include "particles/cParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cTextureStage.h"
#include "graphics/cTextureStageState.h"
#include "particles/cBillboardBasis.h"
#include "particles/cParticleSystemDesc.h"
#include "resources/cResourceManager.h"

namespace {

// The camera frame of this step; before any view was applied, the axes.
cBillboardBasis PSystemCameraBasis() {
  if (const cCameraView* camera = cCameraView::GetCurrent()) return cBillboardBasis::FromView(camera->GetViewMatrix());
  return cBillboardBasis::Build(cVector3(1, 0, 0), cVector3(0, 1, 0), cVector3(0, 0, 1), cVector3());
}

bool PSystemInRange(float value, float from, float to) { return from <= value && value <= to; }

}  // namespace

uint32_t cParticleSystem::StartCapacity(const cParticleSystemDesc& desc) {
  const double c = (double(desc.m_lifetime) + double(desc.m_lifetimeVariance)) * double(desc.m_emitCount) /
                   double(desc.m_emitInterval);
  if (!std::isfinite(c) || c < 0) return 0;
  return uint32_t(std::min(c, double(kMaxStartCapacity)));
}

cParticleSystem::cParticleSystem(const cParticleSystemDesc& desc) : m_desc(&desc) {
  m_vertexBuffer.Init(kParticleQuadFvf);
  m_particles.reserve(StartCapacity(desc));
  for (const cParticleSystemMode& mode : desc.m_modes) m_modes[mode.m_name] = {mode.m_duration, mode.m_loop};
  m_texture = cResourceManager::FindTexture(desc.m_texture);
}

cParticleSystem::~cParticleSystem() {
  Clear();
  if (m_texture) cResourceManager::ReleaseResource(m_texture);
}

void cParticleSystem::Clear() { m_particles.clear(); }

void cParticleSystem::SetMode(const std::string& name) {
  auto it = m_modes.find(name);
  if (it == m_modes.end()) return;
  m_active = true;
  m_emitTimer = 0;
  m_loop = it->second.loop;
  m_period = m_remaining = it->second.duration;
  m_time = 0;
}

void cParticleSystem::FinishLoop() {
  if (!m_loop) return;
  m_loop = false;
  m_remaining = m_period;
}

void cParticleSystem::SetCollisionSource(cModelInstance* source) {
  m_shapeSource = source;
  m_shape.InitMesh(source);
}

void cParticleSystem::Update(float dt) {
  if (!m_desc || !m_active) return;
  m_time += dt;
  if (!m_loop) {
    m_remaining -= dt;
    if (m_remaining < 0) {
      Clear();
      m_active = false;
    }
  }
  // A period of 0 or less never wraps.
  if (m_period > 0 && m_period < m_time) m_time = float(std::fmod(double(m_time), double(m_period)));
  m_emitTimer += dt;
  if (BurstDue()) {
    if (m_shapeSource)
      BurstInShape();
    else
      BurstAtMatrix();
    m_emitTimer = 0;
  }
  StepParticles(dt);
}

// Due once an interval has passed (a non-looping run stops one base
// lifetime before its end) and the interval just covered meets the window.
bool cParticleSystem::BurstDue() const {
  const cParticleSystemDesc& d = *m_desc;
  if (!m_active || m_emitTimer < d.m_emitInterval) return false;
  if (!m_loop && !(m_remaining - d.m_lifetime > 0)) return false;
  const float from = m_time - m_emitTimer, to = m_time;
  const float windowEnd = d.m_emitStart + d.m_emitLength;
  return PSystemInRange(d.m_emitStart, from, to) || PSystemInRange(windowEnd, from, to) ||
         PSystemInRange(m_time, d.m_emitStart, windowEnd);
}

// The emit count, cut to the room left under kMaxLiveParticles.
int32_t cParticleSystem::BurstSize() {
  const size_t room = kMaxLiveParticles - std::min<size_t>(kMaxLiveParticles, m_particles.size());
  if (size_t(m_desc->m_emitCount) <= room) return m_desc->m_emitCount;
  if (!m_warnedAboutCap) {
    m_warnedAboutCap = true;
    DK_WARNING("Particle system: bursts stop at %u live particles", kMaxLiveParticles);
  }
  return int32_t(room);
}

// Scatters the burst at z 0 of the shape inside its outline as seen from
// its centre: a ray from outside towards the centre finds the edge, the
// birth lies anywhere on the way in. Rotation and scale of the matrix are
// not applied.
void cParticleSystem::BurstInShape() {
  const cBox3* box = m_shape.GetBox();
  const cVector3 extent = box && !box->IsEmpty() ? box->max - box->min : cVector3();
  const float reach = 0.5f * std::sqrt(extent.x * extent.x + extent.y * extent.y);
  cMatrix4 birth;
  for (int32_t i = 0, n = BurstSize(); i < n; ++i) {
    const float r1 = RandomRange(-1.0f, 1.0f);
    const float r2 = RandomRange(-1.0f, 1.0f);
    const cVector3 d = cVector3(r2, r1, 0).Normalized();
    cVector3 hit, p;
    if (m_shape.IntersectRay(cRay(d * reach, -d * reach), hit)) p = d * RandomRange(0, hit.Length());
    birth.SetTranslation(p + m_matrix.GetTranslation());
    AddParticle(birth, cVector3());
  }
}

void cParticleSystem::BurstAtMatrix() {
  if (!m_prevMatrixValid) {
    m_prevMatrix = m_matrix;
    m_prevMatrixValid = true;
  }
  const cVector3 movement = m_matrix.GetTranslation() - m_prevMatrix.GetTranslation();
  for (int32_t i = 0, n = BurstSize(); i < n; ++i) AddParticle(m_matrix, movement);
  m_prevMatrix = m_matrix;
}

void cParticleSystem::AddParticle(const cMatrix4& birth, const cVector3& movement) {
  auto particle = std::make_unique<cPSystemParticle>();
  particle->Init(*m_desc, birth, movement);
  m_particles.push_back(std::move(particle));
}

// Born ones included; the dead go, the rest keep their order, then sort by
// the depth of their first corner.
void cParticleSystem::StepParticles(float dt) {
  const cBillboardBasis camera = PSystemCameraBasis();
  std::erase_if(m_particles, [&](const std::unique_ptr<cPSystemParticle>& p) { return !p->Update(dt, camera); });
  std::sort(m_particles.begin(), m_particles.end(),
            [](const std::unique_ptr<cPSystemParticle>& a, const std::unique_ptr<cPSystemParticle>& b) {
              return a->m_vertices[0].z < b->m_vertices[0].z;
            });
}

void cParticleSystem::Draw() {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  if (!g || !g->GetDevice()) return;
  ApplyDrawStates();
  // Dynamic buffers join the device-resource list, which only the main
  // thread touches; systems are also built on loader threads.
  if (!m_vertexBuffer.IsDynamic()) {
    m_vertexBuffer.SetDynamic(true);
    m_vertexBuffer.SetCapacity(4 * StartCapacity(*m_desc));
  }
  const uint32_t quads = uint32_t(m_particles.size());
  m_vertexBuffer.Resize(4 * quads);
  if (quads == 0) return;
  auto* out = static_cast<sParticleVertex*>(m_vertexBuffer.Lock(0, 4 * quads, cDirectXVertexBuffer::kLockDiscard));
  if (!out) return;
  for (const auto& particle : m_particles) out = std::copy(particle->m_vertices.begin(), particle->m_vertices.end(), out);
  m_vertexBuffer.Unlock();
  DrawBatches(quads);
}

// Texture (or none) modulated by the vertex colour on stage 0, no texture
// on the others, world identity. The blend state stays as the caller set it.
void cParticleSystem::ApplyDrawStates() {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  g->LeaveShaderMode();
  if (cDirectXTexture* texture = cTextureStage::DeviceTextureOf(m_texture))
    texture->Bind(0);
  else
    cDirectXTexture::UnbindTexture(0);
  cTextureStageState combiner;
  combiner.colorOp = combiner.alphaOp = cTextureStageState::kModulate;
  combiner.colorArg1 = combiner.alphaArg1 = cTextureStageState::kTexture;
  combiner.colorArg2 = combiner.alphaArg2 = cTextureStageState::kDiffuse;
  g->SetTextureStageState(0, combiner);
  for (int stage = 1; stage < cGraphics::kStages; ++stage) cDirectXTexture::UnbindTexture(stage);
  if (cGraphicsTransforms* transforms = GetGraphicsTransforms()) transforms->SetWorldMatrix(cMatrix4::Identity());
}

void cParticleSystem::DrawBatches(uint32_t quads) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  m_vertexBuffer.Bind();
  UseParticleQuadIndices(*g);
  const bool depth = g->GetZEnable();
  g->SetZEnable(false);
  DrawParticleQuadBatches(*g, quads);
  g->SetZEnable(depth);
}
