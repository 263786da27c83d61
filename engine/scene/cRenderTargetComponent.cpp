#include "scene/cRenderTargetComponent.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cFullScreenQuad.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cMaterial.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cRenderTexture.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObject.h"

#include <algorithm>

namespace {

const std::string kEmptyName;

void ApplyCurrentCamera()
{
    if (cCameraView* camera = cCameraView::GetCurrent())
        camera->Apply();
}

}  // namespace

const cBlendState& cRenderTargetComponent::PictureBlend()
{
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

cRenderTargetComponent::cRenderTargetComponent() : m_material(cMaterial::CreateForTexture(nullptr))
{
    cResourceRef<cResource, &GetShaderRegistry> shader;
    shader.SetByName("default");
    m_material->SetEffect(shader.Get());
}

cRenderTargetComponent::~cRenderTargetComponent() = default;

float cRenderTargetComponent::GetLength()
{
    return Controller() ? Controller()->GetLength() : 0.0f;
}

float cRenderTargetComponent::GetTime()
{
    return Controller() ? Controller()->GetTime() : 0.0f;
}

void cRenderTargetComponent::Play(const std::string& name)
{
    if (Controller())
        Controller()->Play(0, cPlayRequest{1.0f, name, 0.0f, 0.0f, false});
}

void cRenderTargetComponent::SetLoop(const std::string& name, bool loop)
{
    if (Controller())
        Controller()->SetClipLoop(name, loop);
}

void cRenderTargetComponent::SetTime(float seconds)
{
    if (Controller())
        Controller()->SetTime(seconds);
}

void cRenderTargetComponent::Stop()
{
    if (Controller())
        Controller()->Stop(0);
}

bool cRenderTargetComponent::IsAnyPlaying()
{
    return Controller() && Controller()->IsPlaying();
}

bool cRenderTargetComponent::IsPlaying(const std::string& name)
{
    return IsAnyPlaying() && Controller()->GetClipName() == name;
}

const std::string& cRenderTargetComponent::GetCurrentName()
{
    return kEmptyName;
}

bool cRenderTargetComponent::IsLooping()
{
    return Controller() && Controller()->IsLooping();
}

void cRenderTargetComponent::Update(float dt)
{
    cModelAnimController* controller = Controller();
    if (!controller)
        return;
    if (controller->IsPlaying())
        controller->Update(dt);
    else if (m_model.GetOwnVertexBuffer() && m_model.GetOwnVertexBuffer()->IsContentLost() &&
             !controller->GetClipName().empty())
        controller->Update(0.0f);
}

void cRenderTargetComponent::SetSpeed(const std::string& name, float value)
{
    if (Controller())
        Controller()->SetClipLength(name, value);
}

void cRenderTargetComponent::SetTextureOffset(float u, float v)
{
    m_model.SetTextureOffset(u, v);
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
    m_material->SetFilter(0);
    if (text == "true" || text == "linear")
        m_material->SetFilter(1);
    else if (text == "anisotropic")
        m_material->SetFilter(3);
}

void cRenderTargetComponent::UpdateOwnerBounds()
{
    const gscene::sMesh* mesh = m_model.GetMeshObject();
    if (!mesh || !GetOwner())
        return;
    cTransform& transform = GetOwner()->GetTransform();
    transform.m_localBounds = cBox3(cVector3(mesh->boxMin[0], mesh->boxMin[1], mesh->boxMin[2]),
                                    cVector3(mesh->boxMax[0], mesh->boxMax[1], mesh->boxMax[2]));
    transform.m_boundsDirty = true;
}

void cRenderTargetComponent::SetModel(const std::string& name)
{
    m_model.SetModelWithMaterials(name);
    std::vector<cMaterialController>& parts = m_model.GetParts();
    if (m_model.GetMeshObject() && !parts.empty() && parts[0].m_material)
        parts[0].m_material->SetEffect(m_material->GetEffect());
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

void cRenderTargetComponent::BeginTarget(uint32_t fillArgb, cRenderTexture* texture)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    if (texture)
        graphics->SetRenderTarget(texture);
    else
        graphics->PushRenderTarget(nullptr);
    cRenderTexture* target = graphics->GetRenderTarget();
    if (!target)
        return;
    graphics->Clear(7, fillArgb, 1.0f, 0);
    cGraphicsTransforms* transforms = GetGraphicsTransforms();
    if (HasOwnViewport() && transforms)
    {
        m_savedViewport = transforms->GetLastViewport();
        m_viewport.width = std::clamp<uint32_t>(m_viewport.width, 1, std::max<uint32_t>(1, target->GetWidth()));
        m_viewport.height = std::clamp<uint32_t>(m_viewport.height, 1, std::max<uint32_t>(1, target->GetHeight()));
        transforms->SetViewport(m_viewport);
    }
    ApplyCurrentCamera();
}

void cRenderTargetComponent::EndTarget(cRenderTexture* texture)
{
    if (!texture)
    {
        EndPooledTarget();
        return;
    }
    if (cDirectXGraphics* graphics = cDirectXGraphics::Existing())
        graphics->SetRenderTarget(nullptr);
    DrawPicture(texture);
}

void cRenderTargetComponent::EndPooledTarget()
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    if (cRenderTexture* texture = graphics->PopRenderTarget())
        DrawPicture(texture);
}

void cRenderTargetComponent::DrawPicture(cRenderTexture* texture)
{
    cGraphicsTransforms* transforms = GetGraphicsTransforms();
    cTextureStage& stage = m_material->m_stages[0];
    const bool ownViewport = HasOwnViewport() && transforms && texture->GetWidth() && texture->GetHeight();
    if (ownViewport)
    {
        // Only the viewport's part of the texture holds the picture.
        transforms->SetViewport(m_savedViewport);
        stage.GetMatrix()(0, 0) = float(m_viewport.width) / float(texture->GetWidth());
        stage.GetMatrix()(1, 1) = float(m_viewport.height) / float(texture->GetHeight());
    }
    DrawQuad(texture, m_colour[3]);
    if (ownViewport)
    {
        stage.GetMatrix()(0, 0) = 1.0f;
        stage.GetMatrix()(1, 1) = 1.0f;
    }
}

void cRenderTargetComponent::DrawQuad(cRenderTexture* texture, float a)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    cGraphicsTransforms* transforms = GetGraphicsTransforms();
    if (!graphics || !transforms)
        return;
    const bool zEnable = graphics->GetZEnable();
    const bool pixelOffset = transforms->GetPixelOffset();
    graphics->SetZEnable(false);
    transforms->SetPixelOffset(true);
    cMatrix4 projection;
    cMatrix4::Orthographic(projection, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    transforms->SetProjectionMatrix(projection);
    transforms->SetWorldMatrix(cMatrix4::Identity());
    transforms->SetViewMatrix(cMatrix4::Identity());
    cMaterial::SetCurrentColor(a, a, a, a);
    m_material->Begin();
    graphics->SetTexture(0, texture);
    graphics->SetBlendState(graphics->GetBlendState(PictureBlend()));
    GetFullScreenQuad()->Draw(false);
    m_material->End();
    graphics->SetZEnable(zEnable);
    transforms->SetPixelOffset(pixelOffset);
    ApplyCurrentCamera();
}
