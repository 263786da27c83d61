/*
 * Holds the root of a scene of pictures for a derived gallery, which builds it by name and then
 * polls it for shading and for a pressed picture.
 */
#include "gui/cThumbnailGallery.h"

#include "foundation/cInputManager.h"
#include "minigame/MinigameSettings.h"
#include "scene/cSceneResource.h"

namespace {

void SetShade(cGameObject* object, float shade) { object->GetTransform().SetColor(shade, shade, shade, 1.0f); }

}  // namespace

void cThumbnailGallery::PlaceInFront(cGameObject* popup) { SetObjectLocalDepth(popup, kPopupZ); }

void cThumbnailGallery::BuildThumbnails(const std::string& name) {
  if (m_thumbnails) m_thumbnails->DeleteLater();
  m_thumbnails = CreateSceneObject(name + "_small", this);
  // m_thumbnails is already null here, so later hover updates do nothing.
  if (!m_thumbnails) return;
  for (cGameObject* thumbnail : m_thumbnails->GetChildren()) SetShade(thumbnail, kNormalShade);
}

cGameObject* cThumbnailGallery::UpdateHoverAndFindPressed() {
  if (!m_thumbnails) return nullptr;
  const bool pressed = GetInputManager()->GetState(cInputManager::kMouse).IsPressed(0);
  cGameObject* clicked = nullptr;
  for (cGameObject* thumbnail : m_thumbnails->GetChildren()) {
    const bool hovered = thumbnail->HitTestRecursive();
    SetShade(thumbnail, hovered ? 1.0f : kNormalShade);
    // With overlapping pictures the first in child order wins; the loop runs on so that the rest
    // still get their shade.
    if (hovered && pressed && !clicked) clicked = thumbnail;
  }
  return clicked;
}

