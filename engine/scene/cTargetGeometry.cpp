/*
 * Merges a subtree's children into shared vertex and index buffers and draws them with few calls.
 * Build walks the sorted entries: AddChild decides whether a child can be merged, JoinRun opens or
 * continues a batch for its texture, and WriteChild copies its geometry at the current end of the
 * buffers. Records kept per slot from the previous build let unchanged children skip the copy.
 * Draw then replays what the last Build left, so Build has to come first.
 */
#include "scene/cTargetGeometry.h"

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"
#include "graphics/cResourceITexture.h"
#include "graphics/cResourceShader.h"
#include "resources/cResourceRef.h"
#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"

#include <cstring>

namespace
{
// Byte offsets of the parts the batches use; -1 when absent.
struct cLayout
{
    int position = -1, normal = -1, diffuse = -1, texCoord = -1;
    uint32_t stride = 0;
};

// Finds the parts from the format code or, when that is -1, from the declaration. Whatever is
// missing or of an unsuitable type stays -1, and callers test for that.
cLayout LayoutOf(const cDirectXVertexBuffer& buffer)
{
    cLayout layout;
    layout.stride = buffer.GetStride();
    if (buffer.GetFormat() != -1)
    {
        const platform::sFvfLayout fvf = platform::DecodeFvf(uint32_t(buffer.GetFormat()));
        // Positions already transformed to the screen cannot be moved into the target's space, so
        // they count as absent and WriteChild leaves such a model out.
        layout.position = fvf.positionFloats >= 3 && !fvf.transformed ? fvf.position : -1;
        layout.normal = fvf.normal;
        layout.diffuse = fvf.diffuse;
        layout.texCoord = fvf.texCount > 0 && fvf.texFloats[0] >= 2 ? fvf.texOffset[0] : -1;
        return layout;
    }
    if (!buffer.GetDeclaration())
        return layout;
    int offset = 0;
    for (const sVertexElement& e : buffer.GetDeclaration()->GetElements())
    {
        using D = cVertexDeclaration;
        if (e.usage == D::duPosition && e.usageIndex == 0 && e.type == D::dtFloat3)
            layout.position = offset;
        else if (e.usage == D::duNormal && e.usageIndex == 0 && e.type == D::dtFloat3)
            layout.normal = offset;
        else if (e.usage == D::duColor && e.usageIndex == 0 && e.type == D::dtColor)
            layout.diffuse = offset;
        else if (e.usage == D::duTexCoord && e.usageIndex == 0 && e.type == D::dtFloat2)
            layout.texCoord = offset;
        // Advances for unmatched elements too, because offsets are the summed sizes of all
        // elements before. A float3 position, a colour and a float2 texture coordinate land at 0,
        // 12 and 16.
        offset += int(D::TypeSize(e.type));
    }
    return layout;
}

// Clamps each channel to 0..1 and rounds to the nearest byte, alpha on top. Red 1, green 0.5, blue
// 0, alpha 1 gives 0xFFFF8000.
uint32_t PackArgb(const cColorRGBA& c)
{
    auto byte = [](float v) { return uint32_t(v <= 0.0f ? 0.0f : v >= 1.0f ? 255.0f : v * 255.0f + 0.5f); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

cResource* TextureOf(const cMaterial& material)
{
    return material.m_stages.empty() ? nullptr : material.m_stages[0].GetTexture();
}

cDirectXTexture* DeviceTextureOf(const cMaterial& material)
{
    return material.m_stages.empty() ? nullptr : material.m_stages[0].GetDeviceTexture();
}

cModelInstance* ModelOf(cGameObject* object)
{
    cGameComponent* component = object->GetComponent();
    return component ? component->GetModelInstance() : nullptr;
}
} // namespace

// Lives for one Build. orderChanged is never reset on the way, so once one child differs from its
// slot's record, every mergeable child after it is rewritten. runOpen is kept apart from
// runTexture because null is a valid texture for a run.
struct cTargetGeometry::cBuildState
{
    bool orderChanged = false;
    size_t slot = 0;
    bool runOpen = false;
    cResource* runTexture = nullptr;
    cDirectXTexture* runDeviceTexture = nullptr;
};

void PrepareBatchMaterial(cMaterial& material)
{
    cShaderRef shader;
    shader.SetByName("default_color");
    material.SetEffect(shader.Get());
    if (material.m_stageStates.empty())
        material.m_stageStates.resize(1);
    cTextureStageState& stage = material.m_stageStates[0];
    // One draw call has one current colour, so the children's different colours have to come from
    // the vertices, through the diffuse argument.
    stage.colorOp = stage.alphaOp = cTextureStageState::kModulate;
    stage.colorArg1 = stage.alphaArg1 = cTextureStageState::kTexture;
    stage.colorArg2 = stage.alphaArg2 = cTextureStageState::kDiffuse;
    if (!material.m_stages.empty())
        material.m_stages[0].SetAddressMode(1, 1);
}

cTargetGeometry::cTargetGeometry()
{
    // Objects built in code never see SetTexture; their buffers are ready anyway.
    SetTexture(kFormat, std::string());
}

cTargetGeometry::~cTargetGeometry() = default;

void cTargetGeometry::SetTexture(int32_t format, const std::string& textureName)
{
    if (!textureName.empty())
    {
        // An empty name does not switch this mode off again; it only checks the buffers.
        m_singleTexture = true;
        cTextureRef texture;
        texture.SetByName(textureName);
        cResource* resource = texture.Get();
        if (resource)
            resource->AddRef(); // the material takes over this reference
        m_singleMaterial = cMaterial::CreateForTexture(resource);
        PrepareBatchMaterial(*m_singleMaterial);
        m_singleMaterial->m_flags |= cMaterial::kOpaque;
    }
    if (m_vertexBuffer.GetFormat() != format || m_vertexBuffer.GetCapacity() != kCapacity)
    {
        m_vertexBuffer.SetFormat(format);
        m_vertexBuffer.SetDynamic(true);
        m_vertexBuffer.SetCapacity(kCapacity);
        m_vertexBuffer.Resize(kCapacity);
        // The new buffer holds none of the old vertices, so the records must go or children would
        // be taken as already written.
        m_written.clear();
    }
    if (m_indexBuffer.GetCapacity() != kCapacity)
    {
        m_indexBuffer.SetCapacity(kCapacity);
        m_indexBuffer.Resize(kCapacity);
    }
    m_batches.reserve(kCapacity / 3);
}

void cTargetGeometry::Build(const cRenderEntryList& entries, cRenderEntryList& queue)
{
    m_batches.clear();
    m_writtenChildren = 0;
    // Placement starts again at zero, so a child's position in the buffers follows from the sizes
    // of the children before it.
    if (m_rebuildEveryFrame)
        m_usedVertices = m_usedIndices = 0;
    if (m_vertexBuffer.GetCount() == 0 || m_indexBuffer.GetCount() == 0)
        return;
    cBuildState state;
    state.orderChanged = m_vertexBuffer.IsContentLost();
    for (const cRenderEntry& entry : entries)
    {
        // Invisible children take no slot. One that fades out moves the later children down a
        // slot, where the object no longer matches and forces a rewrite.
        if (!entry.object || entry.object->GetTransform().GetEffectiveAlpha() < 0.0001f)
            continue;
        if (!AddChild(entry.object, state, queue))
        {
            // Over capacity (fatal): nothing of this frame is drawn.
            m_batches.clear();
            m_usedVertices = m_usedIndices = 0;
            // Without records, the next build finds no matching slot and writes every mergeable
            // child anew.
            m_written.clear();
            return;
        }
    }
    // Drops the records of slots not used this time, so a child that comes back there later is
    // written again.
    m_written.resize(state.slot);
}

bool cTargetGeometry::AddChild(cGameObject* object, cBuildState& state, cRenderEntryList& queue)
{
    const size_t slot = state.slot++;
    if (slot >= m_written.size())
        m_written.resize(slot + 1);
    if (m_written[slot].object != object)
        state.orderChanged = true;
    m_written[slot].object = object;

    cModelInstance* model = ModelOf(object);
    cMaterial* material = model && model->GetPartCount() > 0 ? model->GetParts()[0].m_material.Get() : nullptr;
    // Merging needs exactly one part with a material, since a run is drawn with a single material.
    bool separate = !material || model->GetPartCount() != 1 || object->GetProperties().HasFlag(ofNoBatching);
    if (!separate && m_singleTexture)
        separate = TextureOf(*material) != TextureOf(*m_singleMaterial);
    if (separate)
    {
        // Separately drawn children use a slot as well. With the mesh cleared, the record will not
        // match if the child becomes mergeable later.
        m_written[slot].mesh = nullptr;
        if (m_singleTexture)
        {
            queue.push_back(cRenderEntry{object, nullptr, 0});
            return true;
        }
        // Ending the run keeps the drawing order. Children with textures A, A, one drawn
        // separately, then A again give three batches: a run, the object and a second run.
        state.runOpen = false;
        cBatch batch;
        batch.object = object;
        m_batches.push_back(batch);
        return true;
    }
    if (!m_singleTexture)
        JoinRun(object, *material, state);
    return WriteChild(object, *model, slot, state);
}

void cTargetGeometry::JoinRun(cGameObject*, const cMaterial& material, cBuildState& state)
{
    cResource* texture = TextureOf(material);
    cDirectXTexture* deviceTexture = DeviceTextureOf(material);
    if (state.runOpen && texture == state.runTexture && deviceTexture == state.runDeviceTexture)
        return;
    // A copy, so that the changes below leave the child's own material alone. Its texture offset
    // is cleared because WriteChild adds offsets to the texture coordinates instead.
    SharedPtr<cMaterial> runMaterial = material.Clone();
    runMaterial->SetTextureOffset(0.0f, 0.0f);
    PrepareBatchMaterial(*runMaterial);
    cBatch batch;
    batch.material = runMaterial;
    // JoinRun comes before WriteChild, so the current end of the index buffer is where this run's
    // first child will start.
    batch.firstIndex = m_usedIndices;
    m_batches.push_back(batch);
    state.runOpen = true;
    state.runTexture = texture;
    state.runDeviceTexture = deviceTexture;
}

bool cTargetGeometry::WriteChild(cGameObject* object, cModelInstance& model, size_t slot, cBuildState& state)
{
    const cDirectXVertexBuffer* source = model.GetOwnVertexBuffer() ? model.GetOwnVertexBuffer() : model.GetVertexBuffer();
    const cDirectXIndexBuffer* indices = model.GetIndexBuffer();
    const cMaterialController& part = model.GetParts()[0];
    const uint32_t first = model.GetFirstVertex();
    // An end at or before the first vertex counts as an empty range instead of wrapping round
    // below zero.
    const uint32_t count = model.GetEndVertex() > first ? model.GetEndVertex() - first : 0;
    const uint32_t indexCount = part.m_primitiveCount * 3;
    const cLayout from = source ? LayoutOf(*source) : cLayout();
    // A model whose ranges leave its buffers adds nothing.
    if (!source || !indices || from.position < 0 || first + count > source->GetCount() ||
        part.m_firstIndex + indexCount > indices->GetCount())
        return true;

    // Both tests come before anything past the capacity is written.
    if (m_usedVertices + count > kCapacity)
    {
        DK_FATAL("targetgeometry vb overflow %d/%d", int(m_usedVertices + count), int(kCapacity));
        return false;
    }
    if (m_usedIndices + indexCount > kCapacity)
    {
        DK_FATAL("targetgeometry vb overflow %d/%d", int(m_usedIndices + indexCount), int(kCapacity));
        return false;
    }

    const cTransform& transform = object->GetTransform();
    const bool animatesTexture = model.GetController() && model.GetMeshObject() &&
                                 model.GetMeshObject()->controllerKind == gscene::ckTextureFrames;
    const cVector3 offset = (m_applyOffsets || animatesTexture) ? part.GetTextureOffset() : cVector3();
    cWritten& written = m_written[slot];
    const uint32_t color = PackArgb(transform.m_effectiveColor);
    // Covers position in the buffers as well as looks: when an earlier child grows or shrinks,
    // firstVertex or firstIndex shifts and this child must be copied to its new place.
    const bool changed = state.orderChanged || written.mesh != model.GetMeshObject() ||
                         std::memcmp(&written.world, &transform.m_world, sizeof(cMatrix4)) != 0 ||
                         written.color != color || written.offsetU != offset.x || written.offsetV != offset.y ||
                         written.firstVertex != m_usedVertices || written.vertexCount != count ||
                         written.firstIndex != m_usedIndices || model.GetChangedChannels() != 0;
    if (changed)
    {
        const cLayout to = LayoutOf(m_vertexBuffer);
        auto* target = static_cast<uint8_t*>(m_vertexBuffer.Lock(m_usedVertices, count, 0));
        uint16_t* targetIndices = m_indexBuffer.Lock(m_usedIndices, indexCount, 0);
        if (count > 0 && !target)
            return true;
        // Goes from the child's space to the world and on into the target's space. With the
        // inverse of a target at x = 10, a child at x = 15 ends up at 5; Bind supplies the
        // target's matrix when drawing.
        const cMatrix4 toTarget = transform.m_world * m_inverseWorld;
        const uint8_t* vertex = source->GetData() + size_t(first) * from.stride;
        for (uint32_t i = 0; i < count; ++i, vertex += from.stride, target += to.stride)
        {
            cVector3 p;
            std::memcpy(&p.x, vertex + from.position, 12);
            p = toTarget.TransformPoint(p);
            std::memcpy(target + to.position, &p.x, 12);
            if (to.normal >= 0)
            {
                cVector3 n;
                if (from.normal >= 0)
                    std::memcpy(&n.x, vertex + from.normal, 12);
                n = toTarget.TransformNormal(n);
                std::memcpy(target + to.normal, &n.x, 12);
            }
            // Vertex colours in the source are copied as they are; the child's packed colour fills
            // in only where the source has none.
            if (to.diffuse >= 0)
                std::memcpy(target + to.diffuse, from.diffuse >= 0 ? vertex + from.diffuse : reinterpret_cast<const uint8_t*>(&color), 4);
            if (to.texCoord >= 0)
            {
                float uv[2] = {0.0f, 0.0f};
                if (from.texCoord >= 0)
                    std::memcpy(uv, vertex + from.texCoord, 8);
                uv[0] += offset.x;
                uv[1] += offset.y;
                std::memcpy(target + to.texCoord, uv, 8);
            }
        }
        if (count > 0)
            m_vertexBuffer.Unlock();
        const uint16_t* sourceIndices = indices->GetData() + part.m_firstIndex;
        // Source indices count from the model's first vertex. For a child placed at vertex 100,
        // index 2 becomes 102.
        for (uint32_t i = 0; targetIndices && i < indexCount; ++i)
            targetIndices[i] = uint16_t(sourceIndices[i] + m_usedVertices);
        if (targetIndices)
            m_indexBuffer.Unlock();
        model.SetChangedChannels(0);
        written.mesh = model.GetMeshObject();
        written.world = transform.m_world;
        written.color = color;
        written.offsetU = offset.x;
        written.offsetV = offset.y;
        written.firstVertex = m_usedVertices;
        written.vertexCount = count;
        written.firstIndex = m_usedIndices;
        ++m_writtenChildren;
    }
    // Done for unchanged children too: the batches are rebuilt each time and the next child's
    // place depends on these totals.
    m_usedVertices += count;
    m_usedIndices += indexCount;
    // The last batch is the run JoinRun has just opened or continued for this child, because a
    // separately drawn child closes the run before it.
    if (!m_singleTexture && !m_batches.empty())
        m_batches.back().indexCount += indexCount;
    return true;
}

void cTargetGeometry::Bind()
{
    m_vertexBuffer.Bind();
    m_indexBuffer.SetCurrent();
    if (cGraphicsTransforms* transforms = GetGraphicsTransforms())
        transforms->SetWorldMatrix(m_world);
}

void cTargetGeometry::DrawBatch(const cBatch& batch, bool& bound)
{
    if (batch.object)
    {
        batch.object->Draw();
        // The object's own drawing may set other buffers and another world matrix, so the next
        // batch has to bind again.
        bound = false;
        return;
    }
    // A run can stay empty when the models that joined it added nothing.
    if (batch.indexCount == 0 || !batch.material)
        return;
    if (!bound)
    {
        Bind();
        bound = true;
    }
    // White, because the tint is already in the vertices and a current colour would be applied on
    // top.
    cMaterial::SetCurrentColor(1, 1, 1, 1);
    batch.material->Begin();
    cGraphics::Current()->DrawIndexed(0, m_usedVertices, batch.firstIndex, batch.indexCount / 3);
    batch.material->End();
}

void cTargetGeometry::Draw(const cMatrix4& world)
{
    m_world = world;
    cGraphics* graphics = cGraphics::Current();
    if (!graphics)
        return;
    const bool lighting = graphics->GetLighting();
    // Vertex colours are final, so lighting stays off for the batches. Children drawn separately
    // from DrawBatch start under this setting too, and the caller's value comes back at the end.
    graphics->SetLighting(false);
    if (m_singleTexture)
    {
        if (m_usedIndices > 0 && m_singleMaterial)
        {
            Bind();
            cMaterial::SetCurrentColor(1, 1, 1, 1);
            m_singleMaterial->Begin();
            graphics->DrawIndexed(0, m_usedVertices, 0, m_usedIndices / 3);
            m_singleMaterial->End();
        }
    }
    else
    {
        bool bound = false;
        for (const cBatch& batch : m_batches)
            DrawBatch(batch, bound);
    }
    graphics->SetLighting(lighting);
}
