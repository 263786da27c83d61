#pragma once
// "render_target": while its component plays a clip (or "force" is set) the
// subtree is drawn into a pooled render target and shown as one picture,
// tinted once with the object's colour; otherwise the children are drawn
// directly in the scene. SetTexture freezes a picture: the next draw fills
// the given texture and later draws only show it.

#include "foundation/SharedPtr.h"
#include "graphics/cCameraView.h"
#include "scene/cGameObject.h"
#include "scene/cRenderTargetComponent.h"

#include <cstdint>
#include <string>

class cDirectXTexture;
using SharedTexturePtr = SharedPtr<cDirectXTexture>;

// Shared by the objects that draw their subtree through a target.
namespace render_target
{
// Depth of the device's render-target stack (0 without a device).
int StackDepth();
// Pops what an update left pushed; returns how many that was.
int PopLeftTargets(int recordedDepth, bool pop);
// Pushes count pooled targets, each cleared (target only) to fillArgb.
void PushPooledTargets(int count, uint32_t fillArgb);
// The picture takes the object's effective colour; the subtree is then
// propagated with the parent's colour so that it is not tinted twice.
void PassColourToTarget(cGameObject& object, cRenderTargetComponent& component);
// Collection of a visible object drawn through a target: one entry for the
// object itself in the scene pass, its visible children while it collects
// the subtree for its own target.
void CollectThroughTarget(cGameObject& object, bool collectingSubtree, cRenderEntryList& entries,
                          cCameraView*& camera);

struct sSubtreeCapture
{
    uint32_t fillArgb = 0;
    cDirectXTexture* texture = nullptr; // null: a pooled target
    bool clearZ = false;                // depth and stencil cleared around the subtree
};
// Draws the object's subtree into the component's target and shows the
// picture: scissor off, the target begun, the subtree collected into
// `entries` (with `collecting` set) and drawn under the current camera, the
// object's own drawing, that camera applied again, then the picture with the
// depth test off (restored after). Nothing without a device or scene manager.
void DrawSubtreeThroughTarget(cGameObject& object, cRenderTargetComponent& component, cRenderEntryList& entries,
                              bool& collecting, const sSubtreeCapture& capture);
} // namespace render_target

class cGameRenderTarget : public cGameObject
{
public:
    static constexpr size_t kReservedEntries = 30000;

    cGameRenderTarget(const std::string& name, cGameObject* parent);
    ~cGameRenderTarget() override;

    const char* GetTypeName() const override { return "render_target"; }
    void Update(float dt) override;
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    void Draw() override;

    // Captured texture mode: the next draw fills the texture (a new screen-
    // sized one when null and none is held), later draws show it.
    void SetTexture(const SharedTexturePtr& texture);
    void ApplyColorToComponent();
    bool IsActive();
    // The render switch of the "force" property.
    void SetForce(bool force) { m_force = force; }

    cRenderTargetComponent& GetTargetComponent() { return m_component; }
    const SharedTexturePtr& GetTexture() const { return m_texture; }
    int GetPushedCount() const { return m_pushedCount; }
    // Set by the first pass that really drew into the texture.
    bool IsCaptured() const { return m_captured; }
    uint32_t GetFillColor() const { return m_fillColor; }

private:
    // False when nothing was drawn (no device or scene manager).
    bool DrawIntoTarget(cDirectXTexture* texture);
    void DrawCapturedPicture();

    cRenderTargetComponent m_component;
    cRenderEntryList m_entries;
    int m_pushedCount = 0;
    bool m_force = false;
    bool m_enabled = true;
    bool m_collecting = false;
    bool m_autoSize = false;
    bool m_capturedMode = false;
    bool m_captured = false;
    SharedTexturePtr m_texture;
    bool m_clearZ = false;
    uint32_t m_fillColor = 0;
    cCameraView m_camera;
};
