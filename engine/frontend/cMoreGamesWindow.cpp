/*
 * Shows a promo picture and turns rectangles on it into clickable links. SetPicture has to succeed
 * in reading the texture size before SetLinks, which needs the height to flip the y axis. OnInput
 * then tests the mouse against the stored boxes in each working frame and picks the cursor.
 */
#include "frontend/cMoreGamesWindow.h"

#include "foundation/cInputManager.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cResourceITexture.h"
#include "resources/cResourceManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "scene/ObjectTreeUtils.h"

namespace {

// Edges count as inside on all three axes.
bool PromoBoxContains(const cBox3& box, const cVector3& p) {
  return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
         p.z <= box.max.z;
}

}  // namespace

cMoreGamesWindow::cMoreGamesWindow(const std::string& name, cGameObject* parent) : cModalForm(name, parent) {
  if (cSceneResource* resource = cSceneResource::Find("more_games")) {
    if (const cSceneNode* root = resource->GetRootNode()) Load(*root);
    cResourceManager::ReleaseResource(resource);
  }
  GetMotion().SetLoop("working", true);
  m_picture = FindChildRecursive("map");
  m_close = FindChildRecursive("close");
  if (m_close)
    m_close->SetEventHandler("on_click",
                             SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) { Hide(); })));
  cMatrix4 local;
  local.SetTranslation(0, 0, -1500.0f);
  GetTransform().m_local = local;
  // The local matrix was replaced directly, so the world matrix has to be marked as out of date.
  GetTransform().m_worldDirty = true;
}

bool cMoreGamesWindow::SetPicture(const std::string& textureName) {
  if (!m_picture) return false;
  cResource* resource = cResourceManager::FindTexture(textureName);
  auto* texture = dynamic_cast<cResourceITexture*>(resource);
  cDirectXTexture* device = texture ? texture->GetTexture() : nullptr;
  if (device) SetPictureSize(int(device->GetRect().right), int(device->GetRect().bottom));
  const bool shown = device && SetFirstStageTexture(m_picture, resource);
  // Released on every path, after the texture has been set on the picture.
  cResourceManager::ReleaseResource(resource);
  return shown;
}

void cMoreGamesWindow::SetLinks(const std::vector<sPromoLink>& links) {
  if (m_pictureWidth <= 0 || m_pictureHeight <= 0 || !m_picture) return;
  m_boxes.clear();
  const cBox3& local = m_picture->GetTransform().m_localBounds;
  for (const sPromoLink& link : links) {
    sLinkBox box;
    // Link y runs down and local y runs up, so the box's lower edge is height - y - link height.
    // With local.min.y -300, picture height 600, y 20 and link height 50, the box spans 230 to
    // 280.
    box.box.min = cVector3(local.min.x + float(link.x),
                           local.min.y + float(m_pictureHeight - link.y - link.height), 0.0f);
    box.box.max = cVector3(box.box.min.x + float(link.width), box.box.min.y + float(link.height), 2.0f);
    box.address = link.address;
    m_boxes.push_back(box);
  }
}

bool cMoreGamesWindow::IsOverClose() {
  return IsMouseOverObject(m_close);
}

bool cMoreGamesWindow::OnInput() {
  if (GetState() != gfsWorking) return false;
  std::string cursor = "cursor";
  if (!IsOverClose() && m_picture) {
    const cRay ray = m_picture->GetLocalPickRay();
    // The z of 1 lies between the box limits 0 and 2, so only x and y decide a hit.
    const cVector3 point(ray.origin.x, ray.origin.y, 1.0f);
    const bool pressed = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
    // The loop goes on after a hit, so overlapping boxes each call the handler. The handler must
    // not call SetLinks, which would rebuild m_boxes during the loop.
    for (const sLinkBox& box : m_boxes) {
      if (!PromoBoxContains(box.box, point)) continue;
      cursor = "finger";
      if (pressed && m_linkHandler) m_linkHandler(box.address);
    }
  }
  GetCursorSystem()->SetCursor(cursor);
  return false;
}

void cMoreGamesWindow::OnFinished() {
  if (cSceneManager* manager = cSceneManager::Existing()) manager->SetModal(this, false);
}
