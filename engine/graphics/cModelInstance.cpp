/*
 * Resolves a model text to a scene resource and mesh object, and holds what drawing it needs:
 * vertex and index ranges, one material controller per subset and an optional animation
 * controller. SetModel fills this state from the scene, Assign from another instance; both end by
 * making private vertices when the controller needs them. Drawing and locking then work on that
 * state, where m_vertexBuffer with its first and end vertex names either the scene's shared range
 * or the private copy.
 */
#include "graphics/cModelInstance.h"

#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGSceneData.h"
#include "graphics/cGraphics.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cSkeletonController.h"
#include "graphics/cVertexBufferView.h"

// Defined here, like the destructor, because the header only forward-declares cModelAnimController
// and unique_ptr needs the complete type to delete it.
cModelInstance::cModelInstance() = default;

cModelInstance::~cModelInstance() {
  // The controller reads the instance's data while it goes.
  m_controller.reset();
}

// The caller owns the result, which is not null even when the text names no mesh object.
cModelInstance* cModelInstance::CreateByName(const std::string& text) {
  auto* instance = new cModelInstance();
  instance->SetModel(text, true);
  return instance;
}

cModelInstance* cModelInstance::CreateCopy(const cModelInstance& other) {
  auto* instance = new cModelInstance();
  instance->Assign(other);
  return instance;
}

cGSceneData* cModelInstance::GetData() const { return m_gscene ? m_gscene->GetData() : nullptr; }

// Without a mesh object nothing may point into the scene's data any more:
// the old resource may go away with its buffers.
void cModelInstance::DropMesh() {
  m_controller.reset();
  m_mesh = nullptr;
  m_vertexBuffer = nullptr;
  m_indexBuffer = nullptr;
  m_ownVertices.Release();
  m_firstVertex = m_endVertex = 0;
}

void cModelInstance::SetModel(const std::string& text, bool loadTextures) {
  if (text.empty()) {
    DropMesh();
    return;
  }
  // Only the first dot splits: "box.lid.a" gives resource "box" and object "lid.a". Without a dot,
  // substr(0, npos) keeps the whole text as the resource.
  const size_t dot = text.find('.');
  const std::string object = dot == std::string::npos ? "dummy" : text.substr(dot + 1);
  m_gscene.SetByName(text.substr(0, dot));
  cGSceneData* d = GetData();
  const gscene::sMesh* mesh = d ? d->FindMesh(object) : nullptr;
  if (!mesh) {
    DropMesh();
    return;
  }
  m_controller.reset();
  m_mesh = mesh;
  m_vertexBuffer = d->GetVertexBuffer(mesh->vertexBuffer);
  m_firstVertex = mesh->vertices.first;
  m_endVertex = mesh->vertices.end;
  m_indexBuffer = d->GetIndexBuffer(mesh->indexBuffer);
  m_parts.clear();
  m_texturesLoaded = loadTextures ? 1 : 0;
  for (uint32_t s = mesh->subsets.first; s < mesh->subsets.end; ++s)
    m_parts.emplace_back(*d, d->m_subsets[s], loadTextures);
  // Controllers are handed this instance, so mesh, buffers and parts are set before one is made.
  // Other kinds leave the object without a controller.
  if (mesh->controllerKind == gscene::ckMorph)
    m_controller = std::make_unique<cMorphController>(this);
  else if (mesh->controllerKind == gscene::ckTextureFrames)
    m_controller = std::make_unique<cTextureFrameController>(this);
  else if (mesh->controllerKind == gscene::ckSkeleton)
    m_controller = cSkeletonController::Create(this);
  m_ownVertices.Release();
  if (m_controller && m_controller->NeedsOwnVertexBuffer()) MakeOwnVertices();
}

// Clones from the scene's buffer rather than m_vertexBuffer, so a repeated call drops earlier
// edits. A scene range of 100 to 140 becomes 0 to 40 in the copy. Nothing is replaced until the
// clone exists, so a failure keeps the former buffer and range.
bool cModelInstance::MakeOwnVertices() {
  cGSceneData* d = GetData();
  if (!m_mesh || !d) return false;
  cVertexBufferView view{d->GetVertexBuffer(m_mesh->vertexBuffer), m_mesh->vertices.first, m_mesh->vertices.end};
  std::unique_ptr<cDirectXVertexBuffer> copy = view.Clone(true);
  if (!copy) return false;
  m_ownVertices.Reset(copy.release());
  m_vertexBuffer = m_ownVertices.Get();
  m_firstVertex = 0;
  m_endVertex = m_vertexBuffer->GetCount();
  return true;
}

void cModelInstance::Assign(const cModelInstance& other) {
  if (this == &other) return;
  m_mesh = other.m_mesh;
  m_firstVertex = other.m_firstVertex;
  m_endVertex = other.m_endVertex;
  m_vertexBuffer = other.m_vertexBuffer;
  m_gscene = other.m_gscene;
  const bool hadOwn = bool(m_ownVertices);
  m_ownVertices.Release();
  m_indexBuffer = other.m_indexBuffer;
  m_parts = other.m_parts;
  m_texturesLoaded = other.m_texturesLoaded;
  m_controller.reset(other.m_controller ? other.m_controller->Clone(this) : nullptr);
  // A copy never draws from (or writes into) the other's own vertices.
  if (other.m_ownVertices || hadOwn || (m_controller && m_controller->NeedsOwnVertexBuffer())) {
    // If cloning fails, the pointer copied above may still be the other's private buffer; null
    // makes Draw skip instead. When the other had none, it is the scene's buffer and stays usable.
    if (!MakeOwnVertices() && other.m_ownVertices) m_vertexBuffer = nullptr;
  }
}

void* cModelInstance::LockVertices(uint32_t flags) {
  if (!m_mesh) return nullptr;
  if (m_ownVertices) return m_ownVertices->Lock(0, m_ownVertices->GetCount(), flags);
  if (!m_vertexBuffer || m_mesh->vertices.Count() == 0) return nullptr;
  // A scene range of 100 to 140 locks 40 vertices from 100, so either branch returns the object's
  // first vertex.
  return m_vertexBuffer->Lock(m_mesh->vertices.first, m_mesh->vertices.Count(), flags);
}

// Chooses the buffer by the same test as LockVertices, so the private copy must not be made or
// released between the two calls.
void cModelInstance::UnlockVertices() {
  if (m_ownVertices)
    m_ownVertices->Unlock();
  else if (m_vertexBuffer)
    m_vertexBuffer->Unlock();
}

uint16_t* cModelInstance::LockIndices(uint32_t flags) {
  if (!m_mesh || !m_indexBuffer || m_mesh->indices.Count() == 0) return nullptr;
  return m_indexBuffer->Lock(m_mesh->indices.first, m_mesh->indices.Count(), flags);
}

void cModelInstance::UnlockIndices() {
  if (m_indexBuffer) m_indexBuffer->Unlock();
}

void cModelInstance::SetTextureOffset(float u, float v) {
  m_changedChannels |= chTexCoords;
  for (cMaterialController& part : m_parts) part.SetTextureOffset(u, v);
}

void cModelInstance::SetShader(cResource* effect) {
  for (cMaterialController& part : m_parts)
    if (part.m_material) part.m_material->SetEffect(effect);
}

cEffect* cModelInstance::GetEffect() const { return nullptr; }

void cModelInstance::LoadDeferredTextures() {
  if (m_texturesLoaded) return;
  m_texturesLoaded = 1;
  cGSceneData* d = GetData();
  if (!m_mesh || !d) return;
  // Parts were made in subset order, so with subsets.first at 6, part 2 belongs to subset 8.
  for (uint32_t i = 0; i < m_parts.size() && m_mesh->subsets.first + i < m_mesh->subsets.end; ++i)
    m_parts[i].LoadMissingTextures(*d, d->m_subsets[m_mesh->subsets.first + i]);
}

void cModelInstance::Draw(float r, float g, float b, float a) {
  cGraphics* graphics = cGraphics::Current();
  if (!m_vertexBuffer || !m_indexBuffer || m_parts.empty() || !graphics) return;
  m_vertexBuffer->Bind();
  m_indexBuffer->SetCurrent();
  cMaterial::SetCurrentColor(r, g, b, a);
  if (m_controller) m_controller->Apply(GetEffect());
  for (cMaterialController& part : m_parts) {
    if (part.m_material) part.m_material->Begin();
    // Indices count from the object's first vertex, which is passed separately; the same index
    // data therefore serves the scene range and a private copy starting at 0.
    graphics->DrawIndexed(int32_t(m_firstVertex), m_endVertex - m_firstVertex, part.m_firstIndex,
                          part.m_primitiveCount);
    if (part.m_material) part.m_material->End();
  }
}

// Guards the part accessors below: a bad index or a part without material gives them 0, an empty
// name or no change.
bool cModelInstance::HasMaterial(int part) const {
  return part >= 0 && size_t(part) < m_parts.size() && bool(m_parts[size_t(part)].m_material);
}

int cModelInstance::GetStageCount(int part) const {
  return HasMaterial(part) ? int(m_parts[size_t(part)].m_material->m_stages.size()) : 0;
}

std::string cModelInstance::GetStageName(int part, int stage) const {
  return HasMaterial(part) ? m_parts[size_t(part)].GetStageName(stage) : std::string();
}

void cModelInstance::SetStageTexture(int part, int stage, cResource* texture) {
  if (HasMaterial(part)) m_parts[size_t(part)].SetStageTexture(stage, texture);
}

void cModelInstance::SetMaterialFlags(int part, uint32_t bits, bool on) {
  if (!HasMaterial(part)) return;
  uint32_t& flags = m_parts[size_t(part)].m_material->m_flags;
  // With flags 0101, turning on 0010 gives 0111, and turning off 0100 gives 0001.
  flags = on ? (flags | bits) : (flags & ~bits);
}
