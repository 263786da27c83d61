#pragma once
// The base of the bonus pages' and the strategy guide's thumbnail galleries
// (cSlideShowForm, cMovieGalleryForm): the thumbnails are the children of
// the scene "<pictures>_small"; the hovered one is drawn at full colour, the
// others dimmed.

#include <string>

#include "scene/cGameObject.h"

class cThumbnailGallery : public cGameObject {
 public:
  static constexpr float kNormalShade = 0.7f;
  // The gallery's own popup (viewer, movie form) stands this far in front.
  static constexpr float kPopupZ = -200.0f;

  using cGameObject::cGameObject;
  cGameObject* GetThumbnails() const { return m_thumbnails; }

 protected:
  static void PlaceInFront(cGameObject* popup);
  // Replaces the thumbnails by the root of "<name>_small" (none when missing).
  void BuildThumbnails(const std::string& name);
  // Colours every thumbnail; the one under the cursor is returned when the
  // primary button was pressed this frame, else null.
  cGameObject* UpdateHoverAndFindPressed();

 private:
  cGameObject* m_thumbnails = nullptr;
};

