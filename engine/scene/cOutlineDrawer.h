#pragma once
// Debug aid: draws the bounds rectangle of objects in outline mode 2 as a
// closed loop of four lines, each object in one of seven dim colours.

#include "foundation/SingletoneBase.h"
#include "graphics/cDeviceResource.h"
#include "platform/RenderDevice.h"

#include <cstdint>

struct cBox3;
struct cMatrix4;
class cGameObject;

class cOutlineDrawer : public cSingleton<cOutlineDrawer>, public cDeviceResource
{
public:
    struct Vertex
    {
        float x, y, z;
        uint32_t diffuse; // packed ARGB
    };

    cOutlineDrawer();
    ~cOutlineDrawer() override;

    // Nothing without a device.
    void DrawOutline(const cBox3& localBounds, const cMatrix4& world, const cGameObject* object);
    // The colour an object is outlined with.
    static uint32_t OutlineColor(const cGameObject* object);

    void OnLostDevice() override { ReleaseBuffers(); }

private:
    bool EnsureBuffers();
    void ReleaseBuffers();
    void BeginFixedMaterial();

    platform::cRenderDevice* m_device = nullptr; // the device the buffers live on
    platform::RdHandle m_vertices = 0;
    platform::RdHandle m_indices = 0;
};

cOutlineDrawer* GetOutlineDrawer();
