/*
 * Renders a form's children as a separate pass inside the parent's pass. SetMode and SetupView fix
 * the viewport and camera. The parent's renderer then collects the form as a single entry, and its
 * Draw raises m_drawingChildren so that the same CollectRenderables gathers the children into
 * m_entries with the form's own camera.
 */
#include "location/cGameViewport.h"

#include <algorithm>

#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

cGameViewport::cGameViewport(const std::string& name, cGameObject* parent) : cGameForm(name, parent) {}

cGameViewport::~cGameViewport() = default;

void cGameViewport::SetupView(int width, int height, float left, float right, float bottom, float top, float zNear,
                              float zFar) {
  platform::sRdViewport viewport;
  // Clamped before the cast: -1 would otherwise become 4294967295 as an unsigned size.
  viewport.width = uint32_t(std::max(width, 0));
  viewport.height = uint32_t(std::max(height, 0));
  if (cGraphicsTransforms* transforms = GetGraphicsTransforms()) {
    viewport.minZ = transforms->GetLastViewport().minZ;
    viewport.maxZ = transforms->GetLastViewport().maxZ;
  }
  m_viewport = viewport;
  m_camera.SetScreenView(left, right, bottom, top, zNear, zFar, viewport);
}

void cGameViewport::SetMode(int width, int height) {
  const cCameraView& scene = GetSceneManager()->GetDefaultCamera()->GetView();
  // For 1024 by 768 the view spans -512..512 by -384..384, one unit per pixel.
  const float halfWidth = float(width) / 2.0f, halfHeight = float(height) / 2.0f;
  SetupView(width, height, -halfWidth, halfWidth, -halfHeight, halfHeight, scene.GetNear(), scene.GetFar());
}

void cGameViewport::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) {
  if (!m_drawingChildren) {
    // The parent's renderer draws the viewport as one object.
    if (IsVisible()) entries.push_back(cRenderEntry{this, camera, 0});
    return;
  }
  cCameraView* own = &m_camera;
  for (cGameObject* child : GetChildren())
    if (child->IsVisible()) child->CollectRenderables(m_entries, own);
}

void cGameViewport::Draw() {
  cGraphics* graphics = cGraphics::Current();
  cCameraView* previousCamera = cCameraView::GetCurrent();
  const bool depthTest = graphics && graphics->GetZEnable();
  const bool scissorTest = graphics && graphics->GetScissorTest();
  if (graphics) {
    graphics->SetScissorTest(false);
    graphics->SetZEnable(false);
  }
  m_drawingChildren = true;
  // Cleared for each pass, since CollectRenderables only appends; until then GetEntries shows the
  // previous pass.
  m_entries.clear();
  GetSceneManager()->RenderObject(this, m_entries, &m_camera);
  // Lowered again so that the next outer pass sees one object instead of its children.
  m_drawingChildren = false;
  cGameForm::Draw();
  if (graphics) {
    graphics->SetZEnable(depthTest);
    graphics->SetScissorTest(scissorTest);
  }
  if (previousCamera && cCameraView::GetCurrent() != previousCamera) previousCamera->Apply();
}
