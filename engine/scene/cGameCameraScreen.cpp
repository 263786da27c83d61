/*
 * Draws a scene object's subtree as the picture on a screen, seen through the child camera found
 * in OnLoaded. Draw picks one of two ways: through a render target whose viewport is fitted to the
 * screen's projected size, or straight into the current picture with a scissor rectangle and a
 * squeezed projection. Both fit the child camera first, then collect and draw the subtree with
 * RenderSubtree between two depth clears, and finally bring back the camera that was current.
 * m_collecting marks that inner collection, so the scene's own pass can be told from it.
 */
#include "scene/cGameCameraScreen.h"

#include "foundation/PropertyBinding.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cFullScreenQuad.h"
#include "graphics/cGraphicsTransforms.h"
#include "scene/cGameCamera.h"
#include "scene/cGameRenderTarget.h"
#include "scene/cSceneManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// A point projected by world x the camera's view and projection, in -1..1.
cVector3 Project(const cVector3& point, const cMatrix4& world, const cCameraView& camera)
{
    // Points are row vectors here, so the matrices apply from left to right: world, view,
    // projection.
    const cMatrix4 m = world * camera.GetViewMatrix() * camera.GetProjection();
    return cMatrix4::TransformCoord(point, m);
}

platform::sRdViewport CurrentViewport()
{
    cGraphicsTransforms* transforms = GetGraphicsTransforms();
    return transforms ? transforms->GetLastViewport() : platform::sRdViewport{};
}
} // namespace

cGameCameraScreen::cGameCameraScreen(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_component.SetOwner(this);
    SetComponent(&m_component);
    // The list is refilled on each draw, so its room is reserved once.
    m_entries.reserve(kReservedEntries);
    BindBoolProperty(GetProperties().GetBindings(), "use_rt", m_useRt);
}

cGameCameraScreen::~cGameCameraScreen()
{
    // The component is a member and is destroyed before the base destructor runs, so it is
    // detached first.
    SetComponent(nullptr);
}

void cGameCameraScreen::OnLoaded()
{
    cGameObject* child = FindChild("camera");
    // The static_cast checks nothing itself, so the type name is compared first. Another type
    // leaves null, and both ways of drawing then skip the fitting.
    m_screenCamera = child && std::string(child->GetTypeName()) == "camera_ex" ? static_cast<cGameCameraEx*>(child)
                                                                                 : nullptr;
    // The mouse ray must stay with the scene's camera, not the one filming for the screen.
    if (m_screenCamera)
        m_screenCamera->SetPicking(false);
}

void cGameCameraScreen::Update(float dt)
{
    // Taken before the children update, so the targets they leave on the stack can be told from
    // those already there. DrawThroughTarget hands the count to PushPooledTargets.
    const int depth = render_target::StackDepth();
    cGameObject::Update(dt);
    render_target::PassColourToTarget(*this, m_component);
    m_pushedCount = render_target::PopLeftTargets(depth, true);
}

void cGameCameraScreen::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    render_target::CollectThroughTarget(*this, m_collecting, entries, camera);
}

void cGameCameraScreen::Draw()
{
    if (m_useRt)
        DrawThroughTarget();
    else
        DrawDirectly();
}

void cGameCameraScreen::RenderSubtree(cCameraView* camera)
{
    m_entries.clear();
    m_collecting = true;
    if (cSceneManager* manager = cSceneManager::Existing())
        manager->RenderObject(this, m_entries, camera);
    m_collecting = false;
}

float cGameCameraScreen::BoxAspect(const cBox3& box)
{
    const float height = box.max.y - box.min.y;
    // A box 4 wide and 3 high gives 1.33; one without height gives 1 instead of a division by
    // zero.
    return height != 0.0f ? (box.max.x - box.min.x) / height : 1.0f;
}

void cGameCameraScreen::FitTargetViewport(cCameraView* camera)
{
    // Local bounds keep the aspect the same when the screen is turned in the world.
    const cBox3& box = GetTransform().m_localBounds;
    const float aspect = BoxAspect(box);
    m_screenCamera->SetAspect(aspect);
    // The aspect is already set by now; only the viewport stays as it was.
    if (!camera || aspect <= 0.0f)
        return;
    const cMatrix4& world = GetTransform().m_world;
    const cVector3 a = Project(cVector3(box.min.x, box.min.y, box.min.z), world, *camera);
    const cVector3 b = Project(cVector3(box.max.x, box.min.y, box.min.z), world, *camera);
    // -1..1 mapped to 0..1 halves the distance.
    const float distance = std::hypot(b.x - a.x, b.y - a.y) * 0.5f;
    // A lower edge from x = -0.5 to 0.5 covers half the picture: with a 1280 wide viewport the
    // target is 640 wide, and at aspect 1.33 it is 480 high.
    const float width = std::round(static_cast<float>(CurrentViewport().width) * distance);
    const float height = std::round(width / aspect);
    m_component.SetViewport(0, 0, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0.0f, 1.0f);
}

void cGameCameraScreen::DrawThroughTarget()
{
    cDirectXGraphics* graphics = cDirectXGraphics::Existing();
    if (!graphics)
        return;
    render_target::PushPooledTargets(m_pushedCount, 0);
    graphics->SetScissorTest(false);
    // Kept because drawing the subtree can make another camera current; it is applied again below
    // if so.
    cCameraView* camera = cCameraView::GetCurrent();
    if (m_screenCamera)
        FitTargetViewport(camera);

    m_component.BeginTarget(0, nullptr);
    ClearDepthBuffer();
    RenderSubtree(camera);
    // The subtree's depth must not hide what the object itself draws next.
    ClearDepthBuffer();
    cGameObject::Draw();

    if (camera && cCameraView::GetCurrent() != camera)
        camera->Apply();
    // Depth testing is off just for EndTarget, then goes back to the state found here.
    const bool depth = graphics->GetZEnable();
    graphics->SetZEnable(false);
    m_component.EndTarget(nullptr);
    graphics->SetZEnable(depth);
}

// The world box projected to screen pixels becomes the scissor rectangle, and
// the child camera's whole picture is squeezed into it.
void cGameCameraScreen::FitScreenRectangle(cCameraView* camera)
{
    GetTransform().UpdateWorldBounds();
    const cBox3& box = GetTransform().m_worldBounds;
    // SetAspect also raises the child camera's projection flag. Without it the extra projection
    // set at the end would not be used when the subtree is collected.
    m_screenCamera->SetAspect(BoxAspect(box));
    if (!camera)
        return;
    const platform::sRdViewport v = CurrentViewport();
    if (v.width == 0 || v.height == 0)
        return;
    const cVector3 a = Project(box.min, cMatrix4::Identity(), *camera);
    const cVector3 b = Project(box.max, cMatrix4::Identity(), *camera);
    // Sorted because the box's min corner can land to the right of, or above, its max corner,
    // depending on where the camera looks from.
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    auto px = [&](float x) { return float(v.x) + (x * 0.5f + 0.5f) * float(v.width); };
    // Projected y points up and pixel rows count down, so y = 1 maps to the viewport's top edge.
    auto py = [&](float y) { return float(v.y) + (0.5f - y * 0.5f) * float(v.height); };
    platform::sRdRect rect;
    // Clamped to the viewport, as the box may reach beyond it. The matrix below uses the unclamped
    // range, so a screen partly out of view is cut off, not shrunk.
    rect.left = std::clamp(static_cast<int32_t>(std::lround(px(left))), int32_t(v.x), int32_t(v.x + v.width));
    rect.right = std::clamp(static_cast<int32_t>(std::lround(px(right))), int32_t(v.x), int32_t(v.x + v.width));
    rect.top = std::clamp(static_cast<int32_t>(std::lround(py(top))), int32_t(v.y), int32_t(v.y + v.height));
    rect.bottom = std::clamp(static_cast<int32_t>(std::lround(py(bottom))), int32_t(v.y), int32_t(v.y + v.height));
    m_screenCamera->GetView().SetScissorRect(true, rect);

    // Clip space -1..1 onto the box's (unclamped) range: x' = x sx + w tx.
    cMatrix4 fit;
    // With left = -0.5 and right = 1 the scale is 0.75 and the shift 0.25: x = -1 lands on -0.5
    // and x = 1 on 1.
    fit.m[0][0] = (right - left) * 0.5f;
    fit.m[1][1] = (top - bottom) * 0.5f;
    fit.m[3][0] = (right + left) * 0.5f;
    fit.m[3][1] = (top + bottom) * 0.5f;
    m_screenCamera->SetExtraProjection(fit);
}

// Unlike the way through a target, this does not call cGameObject::Draw: the subtree's picture is
// the whole output.
void cGameCameraScreen::DrawDirectly()
{
    cCameraView* camera = cCameraView::GetCurrent();
    cCameraView saved;
    if (m_screenCamera)
    {
        // The fitting changes the child camera's scissor and projection for this draw only, so its
        // view is copied here and put back afterwards.
        saved.Assign(m_screenCamera->GetView());
        FitScreenRectangle(camera);
    }
    ClearDepthBuffer();
    RenderSubtree(camera);
    ClearDepthBuffer();
    if (m_screenCamera)
    {
        m_screenCamera->GetView().Assign(saved);
        // Raises no flag and needs none: the restored view has its earlier projection, and the
        // next rebuild starts without the fit.
        m_screenCamera->SetExtraProjection(cMatrix4::Identity());
    }
    if (cDirectXGraphics* graphics = cDirectXGraphics::Existing())
        graphics->SetScissorTest(false);
    if (camera)
        camera->Apply();
}
