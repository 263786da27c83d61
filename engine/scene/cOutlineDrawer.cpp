/*
 * Draws a rectangle as four lines from a small vertex buffer, rewritten on each call, and an index
 * buffer that is filled once. DrawOutline has EnsureBuffers create whatever the current device
 * lacks, then uploads, binds and draws. The constructor registers the drawer as a device resource;
 * when the device is lost the buffers are released, and the next DrawOutline makes them again.
 */
#include "scene/cOutlineDrawer.h"

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"
#include "graphics/cGraphics.h"

#include <cstddef>

namespace
{
constexpr uint32_t kFvf = platform::fvfXYZ | platform::fvfDiffuse;
// Pairs for a line list: 0-1, 1-2, 2-3, and 3-0 to close the loop.
constexpr uint16_t kLoop[8] = {0, 1, 1, 2, 2, 3, 3, 0};

// The state cache keeps the depth-test state protected; this reads it
// without a getter of its own.
struct cDepthState : cGraphics
{
    // Access to a protected member is granted by naming it through the derived struct. The result
    // is a plain pointer to a cGraphics member, so it works on an object that is not a
    // cDepthState.
    static bool Get(const cGraphics& graphics) { return graphics.*(&cDepthState::m_zEnable); }
};

uint32_t PackArgb(float r, float g, float b)
{
    // Expects 0 to 1, as a larger value would spill into the next channel. The cast truncates, so
    // 0.5 becomes 127, or 0x7F.
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f); };
    return 0xFF000000u | byte(r) << 16 | byte(g) << 8 | byte(b);
}
} // namespace

cOutlineDrawer* GetOutlineDrawer()
{
    return cOutlineDrawer::Instance();
}

cOutlineDrawer::cOutlineDrawer()
{
    cDeviceResourceList::Add(this);
}

cOutlineDrawer::~cOutlineDrawer()
{
    ReleaseBuffers();
}

uint32_t cOutlineDrawer::OutlineColor(const cGameObject* object)
{
    // The colour comes from the address, so it holds for the object's life, though objects can
    // share one. With a = 2 and b = 3, red and green are on and the result is 0xFF7F7F00. b is
    // never 0, so no outline is black.
    const uintptr_t a = (reinterpret_cast<uintptr_t>(object) / 8) % 7;
    const uintptr_t b = a + 1;
    return PackArgb((a & 1) ? 0.0f : 0.5f, (b & 2) ? 0.5f : 0.0f, (b & 4) ? 0.5f : 0.0f);
}

bool cOutlineDrawer::EnsureBuffers()
{
    platform::cRenderDevice* device = cGraphics::Device();
    if (!device)
        return false;
    if (device != m_device)
    {
        // Handles of another device mean nothing here; they died with it.
        m_vertices = m_indices = 0;
        m_device = device;
    }
    // Each handle is checked on its own, so one that is still 0 is tried again on the next call.
    if (!m_vertices)
        m_vertices = device->CreateVertexBuffer(4 * sizeof(Vertex), true);
    if (!m_indices)
    {
        m_indices = device->CreateIndexBuffer(sizeof kLoop, false);
        if (m_indices)
            device->UpdateIndexBuffer(m_indices, 0, kLoop, sizeof kLoop);
    }
    return m_vertices && m_indices;
}

void cOutlineDrawer::ReleaseBuffers()
{
    // Handles are given back only to the device that made them; if another is current they are
    // just forgotten.
    if (m_device && m_device == cGraphics::Device())
    {
        if (m_vertices)
            m_device->ReleaseVertexBuffer(m_vertices);
        if (m_indices)
            m_device->ReleaseIndexBuffer(m_indices);
    }
    m_vertices = m_indices = 0;
    m_device = nullptr;
}

void cOutlineDrawer::BeginFixedMaterial()
{
    // Fixed states until outlines get a material of their own: vertex colour only.
    cGraphics* graphics = cGraphics::Current();
    cTextureStageState stage;
    // Colour and alpha both select argument 1, the vertex's diffuse value, so no texture takes
    // part.
    stage.colorOp = stage.alphaOp = cTextureStageState::kSelectArg1;
    stage.colorArg1 = stage.alphaArg1 = cTextureStageState::kDiffuse;
    graphics->SetTexture(0, nullptr);
    graphics->SetTextureStageState(0, stage);
    graphics->SetTextureStageState(1, cTextureStageState());
}

void cOutlineDrawer::DrawOutline(const cBox3& bounds, const cMatrix4& world, const cGameObject* object)
{
    cGraphics* graphics = cGraphics::Current();
    if (!graphics || !EnsureBuffers())
        return;
    const uint32_t color = OutlineColor(object);
    // All four corners lie at the minimum z, so a box with depth is shown by that one face.
    const float z = bounds.min.z;
    const Vertex vertices[4] = {{bounds.min.x, bounds.min.y, z, color},
                                {bounds.max.x, bounds.min.y, z, color},
                                {bounds.max.x, bounds.max.y, z, color},
                                {bounds.min.x, bounds.max.y, z, color}};
    m_device->UpdateVertexBuffer(m_vertices, 0, vertices, sizeof vertices);
    m_device->SetTransform(platform::tsWorld, world.Data());
    m_device->SetFVF(kFvf);
    m_device->SetStreamSource(m_vertices, sizeof(Vertex));
    m_device->SetIndices(m_indices);

    // Read before the test is switched off, so the caller's setting can be put back after the
    // draw.
    const bool depth = cDepthState::Get(*graphics);
    graphics->SetZEnable(false);
    graphics->SetPrimitiveType(platform::ptLineList);
    BeginFixedMaterial();
    graphics->DrawIndexed(0, 4, 0, 4);
    graphics->SetZEnable(depth);
    // Unlike the depth test, the former primitive type is not read back; triangle lists are left
    // set whatever came before.
    graphics->SetPrimitiveType(platform::ptTriangleList);
}
