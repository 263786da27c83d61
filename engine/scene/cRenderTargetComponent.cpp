/*
 * Redirects drawing into a texture and then shows that texture on a screen quad or on a model.
 * Beginning selects and clears the target and, with an own viewport, saves the one in use; ending
 * leaves the target, puts the saved viewport back and draws the picture. Both paths lend the
 * picture to texture stage 0 for one draw and use the same premultiplied blend. The colour's alpha
 * fades the picture, while its red, green and blue are not used in drawing.
 */
#include "scene/cRenderTargetComponent.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cFullScreenQuad.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelAnimController.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObject.h"

#include <algorithm>

namespace {

// GetCurrentName returns a reference, so the string has to outlive the call.
const std::string kNoRenderTargetClip;

void ApplyCurrentCamera()
{
    if (cCameraView* camera = cCameraView::GetCurrent())
        camera->Apply();
}

// Draws the model as cModelInstance::Draw does, but with the first part
// blended by the given state: materials offer no way to take a blend state
// of their own choosing, and the picture needs the premultiplied one.
void DrawModelWithFirstBlend(cModelInstance& model, const cBlendState* blend, float a)
{
    cGraphics* graphics = cGraphics::Current();
    std::vector<cMaterialController>& parts = model.GetParts();
    if (!graphics || !model.GetVertexBuffer() || !model.GetIndexBuffer() || parts.empty())
        return;
    model.GetVertexBuffer()->Bind();
    model.GetIndexBuffer()->SetCurrent();
    // The picture's colour is already multiplied by its alpha, so fading has to scale all four
    // channels alike.
    cMaterial::SetCurrentColor(a, a, a, a);
    if (cModelAnimController* controller = model.GetController())
        controller->Apply(model.GetEffect());
    for (cMaterialController& part : parts)
    {
        if (part.m_material)
            part.m_material->Begin();
        // Set after Begin, so that the material's own state cannot replace it. Later parts keep
        // the blend of their materials.
        if (&part == &parts.front())
            graphics->SetBlendState(blend);
        // The vertex count is the end less the start: a model occupying vertices 100 up to 148
        // passes 48.
        graphics->DrawIndexed(int32_t(model.GetFirstVertex()), model.GetEndVertex() - model.GetFirstVertex(),
                              part.m_firstIndex, part.m_primitiveCount);
        if (part.m_material)
            part.m_material->End();
    }
}

}  // namespace

const cBlendState& cRenderTargetComponent::PictureBlend()
{
    // Built once on first use, so the returned reference stays valid. White at half alpha is
    // stored as 0.5 in all channels and gives 0.5 over black; multiplying by source alpha again
    // would darken it to 0.25.
    static const cBlendState blend = [] {
        cBlendState b;
        b.enable = true;
        b.blendOp = b.alphaOp = 1;                  // add
        b.source = b.alphaSource = 2;               // one
        b.destination = b.alphaDestination = 6;     // inverse source alpha
        return b;
    }();
    return blend;
}

// The material starts without a texture; DrawQuad supplies one for the length of each draw.
cRenderTargetComponent::cRenderTargetComponent() : m_material(cMaterial::CreateForTexture(nullptr))
{
    cResourceRef<cResource, &GetShaderRegistry> shader;
    shader.SetByName("default");
    m_material->SetEffect(shader.Get());
}

cRenderTargetComponent::~cRenderTargetComponent() = default;

void cRenderTargetComponent::Play(const std::string& name)
{
    PlayClip(name, 0.0f);
}

const std::string& cRenderTargetComponent::GetCurrentName()
{
    return kNoRenderTargetClip;
}

void cRenderTargetComponent::SetOwner(cGameObject* owner)
{
    cGameComponent::SetOwner(owner);
    if (owner)
        BindStringPropertyMethods(owner->GetProperties().GetBindings(), "filter", this, nullptr,
                                  &cRenderTargetComponent::OnFilterChanged);
}

void cRenderTargetComponent::OnFilterChanged(const std::string& text)
{
    // Set first, so that any text not matched below, the empty one included, selects filter 0.
    m_material->SetFilter(0);
    if (text == "true" || text == "linear")
        m_material->SetFilter(1);
    else if (text == "anisotropic")
        m_material->SetFilter(3);
}

void cRenderTargetComponent::UpdateOwnerBounds()
{
    // Without a model the owner keeps the bounds it has.
    if (m_model.GetMeshObject())
        SetOwnerBoundsFromMesh();
}

void cRenderTargetComponent::SetModel(const std::string& name)
{
    m_model.SetModelWithMaterials(name);
    // Cleared before the checks, so a model without usable parts does not leave the previous
    // model's texture to be restored later.
    m_modelTexture = nullptr;
    std::vector<cMaterialController>& parts = m_model.GetParts();
    if (m_model.GetMeshObject() && !parts.empty() && parts[0].m_material)
    {
        cMaterial& first = *parts[0].m_material;
        // The first part carries the picture, so it takes the same effect as the quad's material.
        first.SetEffect(m_material->GetEffect());
        if (!first.m_stages.empty())
            m_modelTexture = first.m_stages[0].GetDeviceTexture();
    }
    UpdateOwnerBounds();
}

void cRenderTargetComponent::SetColour(float r, float g, float b, float a)
{
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void cRenderTargetComponent::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ,
                                         float maxZ)
{
    m_viewport = {x, y, width, height, minZ, maxZ};
}

// EndTarget must get the same texture argument: a given texture is set directly, while null pushes
// a pooled target that has to be popped.
void cRenderTargetComponent::BeginTarget(uint32_t fillArgb, cDirectXTexture* texture)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    if (texture)
        graphics->SetRenderTarget(texture);
    else
        graphics->PushRenderTarget(nullptr);
    if (cDirectXTexture* target = graphics->GetRenderTarget())
    {
        graphics->Clear(7, fillArgb, 1.0f, 0);
        if (HasOwnViewport())
        {
            // Saved before it is replaced; DrawPicture sets it again once the target has been
            // left.
            m_savedViewport = graphics->GetLastViewport();
            // The clamped size is stored, so DrawPicture later works with the size really used: a
            // width of 2000 on a 1024 target becomes 1024 and stays so. The inner max keeps the
            // upper bound at 1 or more, as std::clamp needs bounds in order.
            m_viewport.width = std::clamp<uint32_t>(m_viewport.width, 1, std::max<uint32_t>(1, target->GetWidth()));
            m_viewport.height =
                std::clamp<uint32_t>(m_viewport.height, 1, std::max<uint32_t>(1, target->GetHeight()));
            graphics->SetViewport(m_viewport);
        }
    }
    ApplyCurrentCamera();
}

void cRenderTargetComponent::EndTarget(cDirectXTexture* texture)
{
    if (!texture)
    {
        EndPooledTarget();
        return;
    }
    if (cDirectXGraphics* graphics = cDirectXGraphics::Existing())
        graphics->SetRenderTarget(nullptr);
    // Drawn only after the target is deselected, since the texture is now read instead of written.
    DrawPicture(texture);
}

void cRenderTargetComponent::EndPooledTarget()
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    // The popped texture is the one just drawn into; when there is none, nothing is shown.
    if (cDirectXTexture* texture = graphics->PopRenderTarget())
        DrawPicture(texture);
}

void cRenderTargetComponent::DrawPicture(cDirectXTexture* texture)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!texture || !graphics)
        return;
    const bool ownViewport = HasOwnViewport();
    const uint32_t usedWidth = texture->GetWidth(), usedHeight = texture->GetHeight();
    if (ownViewport)
    {
        // Only the viewport's part of the texture holds the picture.
        graphics->SetViewport(m_savedViewport);
        // The texture reports the viewport's size during the draw: a 512 by 512 target with a 200
        // by 100 viewport counts as 200 by 100. The full size is put back below, as the texture
        // can be used again.
        texture->SetSize(m_viewport.width, m_viewport.height);
    }
    if (m_model.GetMeshObject())
        DrawOnModel(texture, m_colour[3]);
    else
        DrawQuad(texture, m_colour[3]);
    if (ownViewport)
        texture->SetSize(usedWidth, usedHeight);
}

void cRenderTargetComponent::DrawQuad(cDirectXTexture* texture, float a)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    // Both states are changed for the quad only and put back after the draw.
    const bool zEnable = graphics->GetZEnable();
    const bool pixelOffset = graphics->GetPixelOffset();
    graphics->SetZEnable(false);
    graphics->SetPixelOffset(true);
    cMatrix4 projection;
    // With identity world and view matrices, x and y from 0 to 1 cover the whole viewport.
    cMatrix4::Orthographic(projection, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    graphics->SetProjectionMatrix(projection);
    graphics->SetWorldMatrix(cMatrix4::Identity());
    graphics->SetViewMatrix(cMatrix4::Identity());
    cTextureStage& stage = m_material->m_stages[0];
    stage.SetDeviceTexture(texture);
    cMaterial::SetCurrentColor(a, a, a, a);
    m_material->Begin();
    // Has to follow Begin, as in the model path, or the material's blend could win.
    graphics->SetBlendState(graphics->GetBlendState(PictureBlend()));
    GetFullScreenQuad()->Draw(false);
    m_material->End();
    stage.SetDeviceTexture(nullptr);  // the texture may not outlive the draw
    graphics->SetZEnable(zEnable);
    graphics->SetPixelOffset(pixelOffset);
    // The quad replaced the view and projection matrices, so the current camera is applied again
    // for whatever draws next.
    ApplyCurrentCamera();
}

void cRenderTargetComponent::DrawOnModel(cDirectXTexture* texture, float a)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    std::vector<cMaterialController>& parts = m_model.GetParts();
    if (!graphics || parts.empty())
        return;
    ApplyCurrentCamera();
    graphics->SetWorldMatrix(GetOwner() ? GetOwner()->GetTransform().m_world : cMatrix4::Identity());
    parts[0].SetStageDeviceTexture(0, texture);
    DrawModelWithFirstBlend(m_model, graphics->GetBlendState(PictureBlend()), a);
    // Gives the part its own texture back, so the model does not hold on to the picture after the
    // draw.
    parts[0].SetStageDeviceTexture(0, m_modelTexture);
}
