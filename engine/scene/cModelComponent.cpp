/*
 * Turns property text and motion calls into state on the inherited m_model and draws it with the
 * owner's matrix and colour. SetModel is the hub: after loading it reapplies the blend mode and
 * the owner's bounds, since both belong to the parts and mesh just set. Textures may stay deferred
 * there; Draw then has PrepareMaterials load them before use. Draw checks what is needed and
 * brackets the depth-write state, while DrawModel sets the matrices and draws, with the overlay
 * pass first in outline mode 1.
 */
#include "scene/cModelComponent.h"

#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cModelAnimController.h"
#include "resources/cResourceRef.h"
#include "scene/ISceneHooks.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"

#include <atomic>

namespace {

// GetCurrentName returns a reference, so its answer without a controller must be a string that
// outlives the call.
const std::string kEmptyName;
// Atomic, so components constructed on different threads still take different numbers;
// GetOverlayColor derives the tint from them.
std::atomic<uint32_t> g_nextIdentity{0};

using cShaderLookup = cResourceRef<cResource, &GetShaderRegistry>;

}  // namespace

bool ParseComponentBool(const std::string& text)
{
    return text == "1" || text == "true";
}

cModelComponent::cModelComponent(bool loadTexturesNow)
    : m_loadTexturesNow(loadTexturesNow), m_identity(g_nextIdentity++)
{
}

cModelComponent::~cModelComponent() = default;

// Both blend flags feed one material mode, so a change to either recomputes it. An id not listed
// changes nothing and returns false.
bool cModelComponent::SetProperty(int id, const std::string& text)
{
    switch (id)
    {
    case spShader:
        SetShaderByName(text);
        return true;
    case spFilter:
        SetFilterByName(text);
        return true;
    case spModel:
        SetModel(text);
        return true;
    case spIntensive:
        m_intensive = ParseComponentBool(text);
        UpdateBlendState();
        return true;
    case spAlphaBlend:
        m_alphaBlend = ParseComponentBool(text);
        UpdateBlendState();
        return true;
    default:
        return false;
    }
}

void cModelComponent::Play(const std::string& name)
{
    PlayClip(name, 0.3f);
}

void cModelComponent::Restart()
{
    if (Controller())
        Controller()->Restart();
}

void cModelComponent::SetForward(bool forward)
{
    if (Controller())
        Controller()->SetForward(forward);
}

// The fraction is scaled by the clip length and not clamped here: 0.25 of a clip of length 4 sets
// the time to 1.
void cModelComponent::SetProgress(float fraction)
{
    if (Controller())
        Controller()->SetTime(Controller()->GetLength() * fraction);
}

bool cModelComponent::IsCurrent(const std::string& name)
{
    return Controller() && Controller()->GetClipName() == name;
}

void cModelComponent::SetOwner(cGameObject* owner)
{
    cGameComponent::SetOwner(owner);
    // Picking the owner tests the model's triangles as drawn.
    if (owner)
        owner->GetTransform().m_shape.InitMesh(&m_model);
}

bool cModelComponent::IsReserved()
{
    return !m_model.AreTexturesLoaded();
}

const std::string& cModelComponent::GetCurrentName()
{
    return Controller() ? Controller()->GetClipName() : kEmptyName;
}

// Without a controller the answer is true, unlike the other yes-or-no motion queries, which answer
// false.
bool cModelComponent::IsForward()
{
    return Controller() ? Controller()->IsForward() : true;
}

void cModelComponent::UpdateOwnerBounds()
{
    SetOwnerBoundsFromMesh();
}

void cModelComponent::SetModel(const std::string& name)
{
    cSceneManager* manager = cSceneManager::Existing();
    // Either condition is enough to load textures at once; without a scene manager only the
    // constructor's flag counts.
    const bool texturesNow = (manager && manager->UsesPerInstanceMaterials()) || m_loadTexturesNow;
    m_model.SetModel(name, texturesNow);
    const gscene::sMesh* mesh = m_model.GetMeshObject();
    // A skeleton-controlled mesh takes its owner out of batching. The flag lives on the owner, so
    // one must be attached by now.
    if (mesh && mesh->controllerKind == gscene::ckSkeleton && GetOwner())
        GetOwner()->GetProperties().SetFlag(ofNoBatching, true);
    // The parts may be new, so they need the mode that follows from the present flags.
    UpdateBlendState();
    ISceneHooks* hooks = GetSceneHooks();
    // While effects are on, this replaces the shader chosen earlier, so a different one has to be
    // set after the model.
    if (hooks && hooks->IsEffectsOn())
        SetShaderByName("default");
    UpdateOwnerBounds();
}

void cModelComponent::PrepareMaterials()
{
    m_model.LoadDeferredTextures();
}

void cModelComponent::SetShaderByName(const std::string& name)
{
    cShaderLookup shader;
    shader.SetByName(name);
    m_model.SetShader(shader.Get());
}

void cModelComponent::SetFilterByName(const std::string& text)
{
    if (text == "true" || text == "linear")
        m_filter = 1;
    else if (text == "anisotropic")
        m_filter = 3;
    else
        m_filter = 0;
    // m_filter keeps the value even when there is no part or material yet to receive it.
    std::vector<cMaterialController>& parts = m_model.GetParts();
    if (!parts.empty() && parts[0].m_material)
        parts[0].m_material->SetFilter(m_filter);
}

// m_alphaBlend decides first: with it off the mode is 0 and m_intensive has no effect. With it on,
// m_intensive picks 2 and otherwise the mode is 1.
void cModelComponent::UpdateBlendState()
{
    // Modes of the material: 0 none, 1 (SRCALPHA, INVSRCALPHA), 2 (SRCALPHA, ONE).
    const int mode = !m_alphaBlend ? 0 : m_intensive ? 2 : 1;
    for (cMaterialController& part : m_model.GetParts())
        if (part.m_material)
            part.m_material->SetBlendMode(mode);
}

void cModelComponent::GetOverlayColor(float rgba[4]) const
{
    // a runs from 0 to 6 and b from 1 to 7. Red is on when a is even, which is bit 0 of b, so the
    // three channels spell out b and are never all off. Identity 9 gives a = 2 and b = 3: red and
    // green 0.5, blue 0.
    const uint32_t a = m_identity % 7;
    const uint32_t b = a + 1;
    rgba[0] = (a % 2 == 0) ? 0.5f : 0.0f;
    rgba[1] = (b & 2) ? 0.5f : 0.0f;
    rgba[2] = (b & 4) ? 0.5f : 0.0f;
    rgba[3] = 0.5f;
}

cDirectXTexture* cModelComponent::GetWhiteTexture()
{
    // Kept until exit and never destroyed: static destruction runs after the
    // device is gone. Made under the scene lock, as drawing may race a loader.
    static cDirectXTexture* white = nullptr;
    cSceneLockGuard lock;
    if (!white)
        white = cDirectXTexture::NewSolid();
    return white;
}

void cModelComponent::DrawOverlay(const cMatrix4& world)
{
    std::vector<cMaterialController>& parts = m_model.GetParts();
    // The overlay borrows texture stage 0 of the first part, so without that stage there is
    // nothing to draw it with.
    if (parts.empty() || !parts[0].m_material || parts[0].m_material->m_stages.empty())
        return;
    cTextureStage& stage = parts[0].m_material->m_stages[0];
    cDirectXTexture* old = stage.GetDeviceTexture();
    cMatrix4 lifted = world;
    // Element (3, 2) is the z translation, so only this copy moves, by one unit along z.
    lifted(3, 2) += 1.0f;
    GetGraphicsTransforms()->SetWorldMatrix(lifted);
    parts[0].SetStageDeviceTexture(0, GetWhiteTexture());
    float c[4];
    GetOverlayColor(c);
    m_model.Draw(c[0], c[1], c[2], c[3]);
    // DrawModel draws the same parts again right after this, so they need their own texture back.
    parts[0].SetStageDeviceTexture(0, old);
}

void cModelComponent::Draw()
{
    if (!m_model.GetMeshObject() || !GetOwner() || !GetGraphicsTransforms())
        return;
    if (!m_model.AreTexturesLoaded())
        PrepareMaterials();
    // Where depth writes are off by default, opaque objects still write depth.
    cGraphics* graphics = cGraphics::Current();
    // False without a graphics object too, which is what makes the unguarded calls under this flag
    // valid.
    const bool ownDepthWrite = graphics && graphics->IsDepthWriteOffByDefault();
    const bool depthWrite = graphics && graphics->GetZWrite();
    if (ownDepthWrite)
        graphics->SetZWrite(GetOwner()->GetProperties().HasFlag(ofOpaque));
    DrawModel();
    if (ownDepthWrite)
        graphics->SetZWrite(depthWrite);
}

void cModelComponent::DrawModel()
{
    cGameObject* owner = GetOwner();
    cGraphicsTransforms* transforms = GetGraphicsTransforms();
    const cMatrix4 world = owner->GetTransform().m_world;
    if (owner->GetOutlineMode() == 1)
        DrawOverlay(world);
    // Must follow the overlay, which leaves its lifted matrix set.
    transforms->SetWorldMatrix(world);
    const cColorRGBA& c = owner->GetTransform().m_effectiveColor;
    m_model.Draw(c.r, c.g, c.b, c.a);
}
