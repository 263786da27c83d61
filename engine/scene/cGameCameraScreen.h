#pragma once
// "camera_screen": a flat screen in the scene showing what its child
// "camera_ex" named "camera" sees, either through a render target sized to
// the screen's projected box, or directly onto the screen rectangle the box
// covers (scissored, with the child camera's projection squeezed into it).

#include "scene/cGameObject.h"
#include "scene/cRenderTargetComponent.h"

#include <string>

class cGameCameraEx;

class cGameCameraScreen : public cGameObject
{
public:
    static constexpr size_t kReservedEntries = 30000;

    cGameCameraScreen(const std::string& name, cGameObject* parent);
    ~cGameCameraScreen() override;

    void OnLoaded() override;
    const char* GetTypeName() const override { return "camera_screen"; }
    void Update(float dt) override;
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    void Draw() override;

    cGameCameraEx* GetScreenCamera() const { return m_screenCamera; }
    cRenderTargetComponent& GetTargetComponent() { return m_component; }

private:
    void DrawThroughTarget();
    void DrawDirectly();
    // Draws the subtree into the own entry list with the current camera.
    void RenderSubtree(cCameraView* camera);
    // Width / height of a box, for the screen camera's "aspect".
    static float BoxAspect(const cBox3& box);
    void FitTargetViewport(cCameraView* camera);
    void FitScreenRectangle(cCameraView* camera);

    cRenderTargetComponent m_component;
    cRenderEntryList m_entries;
    int m_pushedCount = 0;
    bool m_collecting = false;
    bool m_useRt = true;
    cGameCameraEx* m_screenCamera = nullptr;
};
