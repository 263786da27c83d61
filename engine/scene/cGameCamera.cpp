/*
 * Turns a camera object's transform and lens properties into the matrices of its cCameraView, and
 * collects the objects below it with that view. The projection setters only store a value and
 * raise m_projectionChanged; a later Update rebuilds the projection from them, and camera_ex may
 * do so earlier, while collecting. An orthographic camera takes over the default camera's view
 * instead of building a projection. The camera matrix is set after that step, because copying a
 * view replaces the matrix too.
 */
#include "scene/cGameCamera.h"

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "foundation/cInputManager.h"
#include "graphics/cDirectXGraphics.h"
#include "scene/cSceneCompiler.h"
#include "scene/cSceneManager.h"

#include <cmath>

namespace
{
constexpr float kDegreesPerRadian = 57.29578f;

// right / bottom of the game rectangle; the fallback keeps a sane projection
// before the device exists.
float GameRectAspect(float fallback)
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return fallback;
    const int32_t* rect = graphics->GetGameRect();
    // A 1280 x 720 rectangle gives 1.78; a zero bottom takes the fallback, so nothing is divided
    // by zero.
    return rect[3] != 0 ? static_cast<float>(rect[2]) / static_cast<float>(rect[3]) : fallback;
}
} // namespace

cGameCamera::cGameCamera(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_view.SetCameraMatrix(cMatrix4::Identity());
    m_view.SetProjectionMatrix(cMatrix4::Identity());
    m_view.SetDepthOverride(true, false);
    BindProperties();
}

void cGameCamera::BindProperties()
{
    cBindingTable& bindings = GetProperties().GetBindings();
    BindFloatPropertyMethods(bindings, "fov", this, nullptr, &cGameCamera::SetFov);
    BindFloatPropertyMethods(bindings, "znear", this, nullptr, &cGameCamera::SetZNear);
    BindFloatPropertyMethods(bindings, "zfar", this, nullptr, &cGameCamera::SetZFar);
    BindFloatPropertyMethods(bindings, "aspect", this, nullptr, &cGameCamera::SetAspect);
    BindBoolPropertyMethods(bindings, "ortho", this, &cGameCamera::IsOrtho, &cGameCamera::SetOrtho);
    BindBoolPropertyMethods(bindings, "zenable", this, nullptr, &cGameCamera::SetZEnable);
    BindStringPropertyMethods(bindings, "offset", this, &cGameCamera::GetOffsetText, &cGameCamera::SetOffsetText);
}

std::string cGameCamera::GetOffsetText() const
{
    std::string text;
    // Written row by row, so the last three numbers are the translation row.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
        {
            if (!text.empty())
                text += ' ';
            text += FloatToString(m_offset.m[row][col]);
        }
    return text;
}

void cGameCamera::SetOffsetText(const std::string& text)
{
    m_offset = cSceneCompiler::ParseLocal(text);
}

void cGameCamera::SetCameraMatrix()
{
    const cMatrix4& placement = m_useWorldMatrix ? GetTransform().m_world : GetTransform().m_local;
    // The offset stands on the left, so it is applied first, in the camera's own space, and the
    // placement after it.
    m_view.SetCameraMatrix(m_offset * placement);
}

bool cGameCamera::CopyDefaultView()
{
    if (!m_ortho)
        return false;
    cSceneManager* manager = cSceneManager::Existing();
    cGameCamera* source = manager ? manager->GetDefaultCamera() : nullptr;
    // Without a manager or default camera, or when this is the default camera itself, the view
    // stays as it is.
    if (source && source != this)
        m_view.Assign(source->m_view);
    // True even if nothing was copied: an ortho camera must not fall through to SetPerspective in
    // the callers.
    return true;
}

void cGameCamera::SetPerspective(float aspect)
{
    // The default fov of 1.5707964 radians reaches the view as 90 degrees.
    m_view.SetPerspective(m_fov * kDegreesPerRadian, aspect, m_znear, m_zfar);
}

void cGameCamera::OnLoaded()
{
    // World matrices must be current before the first camera matrix.
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->UpdateVisibility(manager->GetRoot());
    SetCameraMatrix();
    MoveInParent(true);
}

void cGameCamera::PrepareInput()
{
    if (!m_picking)
        return;
    cSceneManager* manager = cSceneManager::Existing();
    cInputManager* input = cInputManager::Existing();
    if (!manager || !input)
        return;
    const cInputVector& mouse = input->GetPosition(cInputManager::kMousePosition);
    manager->SetPickRay(m_view.GetPickRay(mouse.x, mouse.y, cMatrix4::Identity()));
}

void cGameCamera::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // The view goes in through a local pointer, so the caller's camera stays the same for the
    // objects collected after this one.
    cCameraView* own = &m_view;
    CollectRenderablesEx(entries, own, true);
    (void)camera;
}

void cGameCamera::Update(float dt)
{
    // Read before the base update, so an animation that ends during it still gets its last pose
    // into the view.
    const bool animated = GetAnimation().GetPlayer() && GetAnimation().IsPlayerPlaying();
    cGameObject::Update(dt);
    if (m_projectionChanged)
    {
        m_projectionChanged = false;
        // The aspect comes from the game rectangle here, not from m_aspect, which UpdateProjection
        // of camera_ex uses.
        if (!CopyDefaultView())
            SetPerspective(GameRectAspect(4.0f / 3.0f));
    }
    else if (!animated)
        return;
    SetCameraMatrix();
}

// ---------------------------------------------------------------- camera_ex

cGameCameraEx::cGameCameraEx(const std::string& name, cGameObject* parent) : cGameCamera(name, parent)
{
    m_useWorldMatrix = true;
}

// SetExtraProjection does not raise m_projectionChanged, so a new extra matrix takes effect only
// with the next projection property that is set.
void cGameCameraEx::UpdateProjection()
{
    if (!m_projectionChanged)
        return;
    m_projectionChanged = false;
    if (CopyDefaultView())
        return;
    SetPerspective(m_aspect);
    // Multiplied on the right, the extra matrix works on the finished clip coordinates, after the
    // perspective.
    m_view.SetProjectionMatrix(m_view.GetProjection() * m_extraProjection);
}

void cGameCameraEx::Update(float dt)
{
    cGameObject::Update(dt);
    UpdateProjection();
    // Set on each update, without the base camera's test for an animation, so the view follows
    // parents that move.
    SetCameraMatrix();
}

void cGameCameraEx::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // A camera_screen changes the aspect and the extra projection while drawing, after Update has
    // run; this brings them into the view before the entries are collected.
    UpdateProjection();
    cGameCamera::CollectRenderables(entries, camera);
}
