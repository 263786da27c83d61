#pragma once
// Turns the scene tree into draw calls once per frame: collect the drawable
// objects, switch the scene lights, sort, then draw entry by entry, changing
// the camera and the device lighting only between entries that differ. The
// entry list is reused across frames, so a frame allocates nothing.

#include "scene/cRenderEntry.h"

#include <cstddef>
#include <vector>

class cGameObject;
class cCameraView;

// What the renderer needs of one device light ("scene_light" objects own
// theirs). Enable takes a free device slot; Disable frees it.
class iSceneLight
{
public:
    virtual ~iSceneLight() = default;
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual bool HasSlot() const = 0;
};

struct cSceneLightRecord
{
    iSceneLight* light = nullptr;
    bool usedThisFrame = false; // set by the light's object while it is collected
};
using cSceneLightList = std::vector<cSceneLightRecord>;

// The device state the renderer changes. The default goes to the graphics
// device's state cache; tests put a recorder in its place.
class iSceneRenderDevice
{
public:
    virtual ~iSceneRenderDevice() = default;
    virtual bool GetLighting() = 0;
    virtual void SetLighting(bool on) = 0;
    virtual void ApplyCamera(cCameraView* camera) = 0;
};

class cGameObjectRenderer
{
public:
    static constexpr size_t kReservedEntries = 50000;

    explicit cGameObjectRenderer(cSceneLightList& lights);

    // Sort orders from here on (the cursor, the pause form) draw over every
    // modal layer.
    static constexpr int kOverlaySortOrder = 10000;

    // One frame of the whole tree; the lighting of the frame start is restored.
    // Objects below a form of the modal stack (bottom first) draw in that
    // form's layer, over the layers before it.
    void Render(cGameObject* root, const std::vector<cGameObject*>& modalStack = {});
    // A subtree into a list the caller has emptied (render targets, cursor).
    void RenderInto(cGameObject* root, cRenderEntryList& entries, cCameraView* camera);

    // Overlays last; then the modal layer, sort order, opaque first, and
    // farther (larger world z) first.
    static bool DrawsBefore(const cRenderEntry& a, const cRenderEntry& b);
    static void Sort(cRenderEntryList& entries);

    // Null restores the graphics device.
    void SetDevice(iSceneRenderDevice* device) { m_device = device; }
    const cRenderEntryList& GetEntries() const { return m_entries; }

private:
    iSceneRenderDevice& Device();
    // Returns the number of lights holding a device slot afterwards.
    int SwitchLights();
    void AssignModalLayers(const std::vector<cGameObject*>& modalStack);
    void SortAndDraw(cRenderEntryList& entries);
    void Draw(const cRenderEntryList& entries, int enabledLights);

    cRenderEntryList m_entries;
    bool m_lightingSwitch = false;
    cSceneLightList& m_lights;
    iSceneRenderDevice* m_device = nullptr;
};
