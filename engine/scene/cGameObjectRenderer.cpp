/*
 * Collects drawable entries from a scene tree, orders them and draws them, changing camera and
 * lighting on the way where entries call for it. Render owns the frame: it notes the device
 * lighting, clears the light marks, lets collection set them again, assigns modal layers, draws
 * and puts the lighting back. RenderInto runs the same collect, sort and draw steps on a caller's
 * list, without modal layers and with the lighting switch noted by the last Render.
 */
#include "scene/cGameObjectRenderer.h"

#include "graphics/cCameraView.h"

#include "graphics/cGraphics.h"
#include "scene/cGameObject.h"

#include <algorithm>

namespace
{
class cGraphicsSceneDevice : public iSceneRenderDevice
{
public:
    bool GetLighting() override
    {
        cGraphics* graphics = cGraphics::Current();
        return graphics ? graphics->GetLighting() : m_lighting;
    }
    void SetLighting(bool on) override
    {
        // Remembered even when a device takes the value, so GetLighting has an answer once no
        // device is current.
        m_lighting = on;
        if (cGraphics* graphics = cGraphics::Current())
            graphics->SetLighting(on);
    }
    void ApplyCamera(cCameraView* camera) override
    {
        if (camera)
            camera->Apply();
    }

private:
    bool m_lighting = false; // without a device
};

cGraphicsSceneDevice g_graphicsDevice;

float WorldZ(const cGameObject* object)
{
    return object->GetTransform().m_world.m[3][2];
}
} // namespace

cGameObjectRenderer::cGameObjectRenderer(cSceneLightList& lights) : m_lights(lights)
{
    m_entries.reserve(kReservedEntries);
}

iSceneRenderDevice& cGameObjectRenderer::Device()
{
    return m_device ? *m_device : g_graphicsDevice;
}

bool cGameObjectRenderer::DrawsBefore(const cRenderEntry& a, const cRenderEntry& b)
{
    const int orderA = a.object->GetSortOrder(), orderB = b.object->GetSortOrder();
    // Overlay status outranks the modal layer: sort order 10000 in layer 0 draws after sort order
    // 5 in layer 3.
    const bool overlayA = orderA >= kOverlaySortOrder, overlayB = orderB >= kOverlaySortOrder;
    if (overlayA != overlayB)
        return overlayB;
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (orderA != orderB)
        return orderA < orderB;
    // Larger keys come first, the reverse of the layer and sort order tests above.
    if (a.sortKey != b.sortKey)
        return a.sortKey > b.sortKey;
    return WorldZ(a.object) > WorldZ(b.object);
}

void cGameObjectRenderer::Sort(cRenderEntryList& entries)
{
    // Stable: entries that tie keep the scene tree's order, so what was added
    // later (a window over a screen) draws on top however many entries there are.
    std::stable_sort(entries.begin(), entries.end(), &DrawsBefore);
}

void cGameObjectRenderer::Render(cGameObject* root, const std::vector<cGameObject*>& modalStack)
{
    m_entries.clear();
    m_lightingSwitch = Device().GetLighting();
    // Cleared before collection, during which the lights' objects set the marks again; a light
    // left unmarked loses its slot in SwitchLights.
    for (cSceneLightRecord& record : m_lights)
        record.usedThisFrame = false;
    if (root)
    {
        cCameraView* camera = nullptr;
        root->CollectRenderables(m_entries, camera);
        AssignModalLayers(modalStack);
        SortAndDraw(m_entries);
    }
    Device().SetLighting(m_lightingSwitch);
}

void cGameObjectRenderer::RenderInto(cGameObject* root, cRenderEntryList& entries, cCameraView* camera)
{
    if (!root)
        return;
    root->CollectRenderables(entries, camera);
    SortAndDraw(entries);
}

void cGameObjectRenderer::SortAndDraw(cRenderEntryList& entries)
{
    const int enabledLights = SwitchLights();
    Sort(entries);
    Draw(entries, enabledLights);
}

void cGameObjectRenderer::AssignModalLayers(const std::vector<cGameObject*>& modalStack)
{
    if (modalStack.empty())
        return;
    // The walk goes up from the object to its nearest ancestor in the stack and stops once a layer
    // is set. Layer 0 means outside every form, hence i + 1: with forms A and B stacked, an object
    // below B gets layer 2.
    for (cRenderEntry& entry : m_entries)
        for (const cGameObject* object = entry.object; object && !entry.layer; object = object->GetParent())
            for (size_t i = modalStack.size(); i-- > 0;)
                if (modalStack[i] == object)
                {
                    entry.layer = static_cast<uint32_t>(i + 1);
                    break;
                }
}

int cGameObjectRenderer::SwitchLights()
{
    int enabled = 0;
    for (cSceneLightRecord& record : m_lights)
    {
        if (!record.light)
            continue;
        if (record.usedThisFrame)
            record.light->Enable();
        else if (record.light->HasSlot())
            record.light->Disable();
        // Counted by slot and not by mark, so a light that got none isn't included.
        if (record.light->HasSlot())
            ++enabled;
    }
    return enabled;
}

void cGameObjectRenderer::Draw(const cRenderEntryList& entries, int enabledLights)
{
    iSceneRenderDevice& device = Device();
    cCameraView* currentCamera = nullptr;
    bool lighting = device.GetLighting();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        // A copy, so the entry stays valid during Draw even if the list were changed by it.
        const cRenderEntry entry = entries[i];
        if (entry.camera && entry.camera != currentCamera)
        {
            currentCamera = entry.camera;
            device.ApplyCamera(currentCamera);
        }
        const bool lightRec = entry.object->GetProperties().HasFlag(ofLightRec);
        // A frame that began unlit never switches lighting here. Going from unlit to lit also
        // needs at least one light that holds a slot.
        if (m_lightingSwitch && lightRec != lighting)
        {
            lighting = lightRec && enabledLights > 0;
            device.SetLighting(lighting);
        }
        entry.object->Draw();
    }
}
