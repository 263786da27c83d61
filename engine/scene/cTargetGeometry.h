#pragma once
// Draws a subtree as a few batches: the vertices of every batchable child,
// already in the target's space with the child's colour and texture offset
// baked in, go into one dynamic vertex buffer and one index buffer of
// kCapacity entries each; runs of children that share a texture cost one draw
// call. Children that cannot be batched are drawn normally in their place.
// A child whose matrix, colour, offset, vertices and place in the order stay
// the same is not rewritten.

#include "foundation/SharedPtr.h"
#include "foundation/cMatrix4.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "scene/cRenderEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class cGameObject;
class cMaterial;
class cModelInstance;

class cTargetGeometry
{
public:
    static constexpr uint32_t kCapacity = 30000;
    static constexpr int32_t kFormat = 322; // position, diffuse, one texture set

    struct cBatch
    {
        cGameObject* object = nullptr; // drawn separately, or null for a batch
        SharedPtr<cMaterial> material;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    cTargetGeometry();
    ~cTargetGeometry();
    cTargetGeometry(const cTargetGeometry&) = delete;
    cTargetGeometry& operator=(const cTargetGeometry&) = delete;

    // A non-empty name switches on single-texture mode over that texture.
    void SetTexture(int32_t format, const std::string& textureName);
    void SetApplyOffsets(bool on) { m_applyOffsets = on; }
    bool IsApplyOffsets() const { return m_applyOffsets; }
    void SetInverseWorld(const cMatrix4& inverse) { m_inverseWorld = inverse; }

    // Entries sorted by key; separately drawn children may go to `queue`.
    void Build(const cRenderEntryList& entries, cRenderEntryList& queue);
    void Draw(const cMatrix4& world);

    const std::vector<cBatch>& GetBatches() const { return m_batches; }
    uint32_t GetUsedVertices() const { return m_usedVertices; }
    uint32_t GetUsedIndices() const { return m_usedIndices; }
    bool IsSingleTexture() const { return m_singleTexture; }
    // Children whose vertices the last build wrote.
    uint32_t GetWrittenChildren() const { return m_writtenChildren; }
    const cDirectXVertexBuffer& GetVertexBuffer() const { return m_vertexBuffer; }
    const cDirectXIndexBuffer& GetIndexBuffer() const { return m_indexBuffer; }

private:
    // What a child's vertices were written from, to skip unchanged ones.
    struct cWritten
    {
        cGameObject* object = nullptr;
        const void* mesh = nullptr;
        cMatrix4 world;
        uint32_t color = 0;
        float offsetU = 0, offsetV = 0;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0;
    };
    struct cBuildState;

    bool AddChild(cGameObject* object, cBuildState& state, cRenderEntryList& queue);
    bool WriteChild(cGameObject* object, cModelInstance& model, size_t slot, cBuildState& state);
    void JoinRun(cGameObject* object, const cMaterial& material, cBuildState& state);
    void CloseRun(cBuildState& state);
    void DrawBatch(const cBatch& batch, bool& bound);
    void Bind();

    SharedPtr<cMaterial> m_singleMaterial;
    std::vector<cWritten> m_written;
    std::vector<cBatch> m_batches;
    cDirectXVertexBuffer m_vertexBuffer;
    cDirectXIndexBuffer m_indexBuffer;
    uint32_t m_usedVertices = 0;
    uint32_t m_usedIndices = 0;
    uint32_t m_writtenChildren = 0;
    cMatrix4 m_inverseWorld;
    bool m_applyOffsets = false;
    bool m_rebuildEveryFrame = true;
    bool m_singleTexture = false;
    cMatrix4 m_world;
};

// Sets the batch look on a material: the plain colour shader, texture times
// vertex colour in colour and alpha, wrap addressing on stage 0.
void PrepareBatchMaterial(cMaterial& material);
