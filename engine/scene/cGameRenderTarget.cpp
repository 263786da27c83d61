/*
 * Draws an object's subtree through a render target as one tinted picture, or captures it once
 * into a texture and redraws that. Update measures how many targets the base update left on the
 * stack, pops them while active and keeps the count, so that Draw can push as many again. In the
 * main collection the object stands for its whole subtree; its Draw then collects the children
 * through a nested render, with m_collecting telling the two passes apart. An inactive object is
 * collected like a plain one and its Draw does nothing.
 */
#include "scene/cGameRenderTarget.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "scene/cSceneManager.h"

// ---------------------------------------------------------------- shared steps

namespace render_target
{
int StackDepth()
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    return graphics ? static_cast<int>(graphics->GetRenderTargetStackDepth()) : 0;
}

int PopLeftTargets(int recordedDepth, bool pop)
{
    // With 1 target recorded and 3 now, 2 are popped. A positive difference needs a non-zero
    // depth, which only an existing device gives, so the loop needs no null test. The count is
    // returned even when nothing is popped.
    const int pushed = StackDepth() - recordedDepth;
    if (pop)
        for (int i = 0; i < pushed; ++i)
            cDirectXGraphics::Existing()->PopRenderTarget();
    return pushed;
}

void PushPooledTargets(int count, uint32_t fillArgb)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    for (int i = 0; i < count; ++i)
    {
        graphics->PushRenderTarget(nullptr);
        graphics->Clear(platform::kClearTarget, fillArgb, 1.0f, 0);
    }
}

void CollectThroughTarget(cGameObject& object, bool collectingSubtree, cRenderEntryList& entries,
                          cCameraView*& camera)
{
    if (object.GetProperties().HasFlag(ofHidden))
        return;
    // One entry stands for the whole subtree in the main pass. In the nested pass the object must
    // leave itself out, or its Draw would start the same nested render again without end.
    if (!collectingSubtree)
    {
        entries.push_back(cRenderEntry{&object, camera, 0});
        return;
    }
    for (cGameObject* child : object.GetChildren())
        if (child->IsVisible())
            child->CollectRenderables(entries, camera);
}

void PassColourToTarget(cGameObject& object, cRenderTargetComponent& component)
{
    cSceneManager* manager = cSceneManager::Existing();
    cTransform& transform = object.GetTransform();
    if (manager)
        manager->UpdateVisibility(&object);
    // Copied before the transform is recoloured: the component gets the full tint, so the subtree
    // mustn't carry it as well.
    const cColorRGBA effective = transform.m_effectiveColor;
    component.SetColour(effective.r, effective.g, effective.b, effective.a);
    const cColorRGBA own = transform.m_color;
    const cGameObject* parent = object.GetParent();
    transform.SetColor(parent ? parent->GetTransform().m_effectiveColor : cColorRGBA());
    if (manager)
        manager->UpdateVisibility(&object);
    // The own colour comes back without a propagation, so the subtree keeps
    // the untinted colour for this frame and the object keeps its alpha.
    transform.m_color = own;
}

void DrawSubtreeThroughTarget(cGameObject& object, cRenderTargetComponent& component, cRenderEntryList& entries,
                              bool& collecting, const sSubtreeCapture& capture)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    cSceneManager* manager = cSceneManager::Existing();
    if (!graphics || !manager)
        return;
    graphics->SetScissorTest(false);
    cCameraView* camera = cCameraView::GetCurrent();

    component.BeginTarget(capture.fillArgb, capture.texture);
    if (capture.clearZ)
        graphics->Clear(platform::kClearZBuffer | platform::kClearStencil, 0, 1.0f, 0);
    // The list is kept between frames, so the last entries must go first; the flag is set only for
    // the duration of the nested render.
    entries.clear();
    collecting = true;
    manager->RenderObject(&object, entries, camera);
    collecting = false;
    if (capture.clearZ)
        graphics->Clear(platform::kClearZBuffer | platform::kClearStencil, 0, 1.0f, 0);
    // The qualified call skips the override, which would begin the whole capture again.
    object.cGameObject::Draw();

    // The nested render may have applied other cameras, so the one in use at the start is put back
    // for what draws next.
    if (camera && cCameraView::GetCurrent() != camera)
        camera->Apply();
    const bool depth = graphics->GetZEnable();
    graphics->SetZEnable(false);
    component.EndTarget(capture.texture);
    graphics->SetZEnable(depth);
}
} // namespace render_target

// ---------------------------------------------------------------- render_target

cGameRenderTarget::cGameRenderTarget(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_component.SetOwner(this);
    SetComponent(&m_component);
    m_entries.reserve(kReservedEntries);
    SetSortOrder(5);
    cBindingTable& bindings = GetProperties().GetBindings();
    BindBoolProperty(bindings, "force", m_force);
    BindBoolProperty(bindings, "clear_z", m_clearZ);
    BindBoolProperty(bindings, "auto_size", m_autoSize);
    BindColorProperty(bindings, "fill_color", m_fillColor);
    m_camera.SetCameraMatrix(cMatrix4::Identity());
    m_camera.SetProjectionMatrix(cMatrix4::Identity());
}

cGameRenderTarget::~cGameRenderTarget()
{
    SetComponent(nullptr);
}

bool cGameRenderTarget::IsActive()
{
    // m_force stands in for a playing motion, but nothing stands in for m_enabled.
    return (m_component.IsAnyPlaying() || m_force) && m_enabled;
}

void cGameRenderTarget::SetTexture(const SharedTexturePtr& texture)
{
    m_capturedMode = true;
    // Each call asks for a fresh capture, but the first texture is kept and later arguments are
    // not used. A null first argument gets a newly made texture.
    m_captured = false;
    if (m_texture.Get())
        return;
    m_texture = texture.Get() ? texture : SharedTexturePtr(cDirectXTexture::New());
}

void cGameRenderTarget::ApplyColorToComponent()
{
    const cColorRGBA& own = GetTransform().m_color;
    m_component.SetColour(own.r, own.g, own.b, own.a);
}

void cGameRenderTarget::Update(float dt)
{
    // Taken before the base update, which may push targets; PopLeftTargets compares against it.
    const int depth = render_target::StackDepth();
    cGameObject::Update(dt);
    if (IsActive())
        render_target::PassColourToTarget(*this, m_component);
    m_pushedCount = render_target::PopLeftTargets(depth, IsActive());
}

void cGameRenderTarget::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    if (!IsActive())
        cGameObject::CollectRenderables(entries, camera);
    else
        render_target::CollectThroughTarget(*this, m_collecting, entries, camera);
}

void cGameRenderTarget::Draw()
{
    if (!IsActive())
        return;
    // m_captured is set only when DrawIntoTarget could run, so a draw without a device or manager
    // is tried again next time.
    if (!m_capturedMode)
        DrawIntoTarget(nullptr);
    else if (!m_captured)
        m_captured = DrawIntoTarget(m_texture.Get());
    else
        DrawCapturedPicture();
}

void cGameRenderTarget::DrawCapturedPicture()
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics || !m_texture.Get())
        return;
    const bool depth = graphics->GetZEnable();
    graphics->SetZEnable(false);
    m_component.DrawPicture(m_texture.Get());
    graphics->SetZEnable(depth);
}

bool cGameRenderTarget::DrawIntoTarget(cDirectXTexture* texture)
{
    if (!cDirectXGraphics::Existing() || !cSceneManager::Existing())
        return false;
    render_target::PushPooledTargets(m_pushedCount, m_fillColor);
    render_target::DrawSubtreeThroughTarget(*this, m_component, m_entries, m_collecting,
                                            {m_fillColor, texture, m_clearZ});
    return true;
}
