/*
 * Pairs a row of thumbnails with a child viewer, matching the two by object name for clicks and by
 * index for textures.
 */
#include "gui/cSlideShowForm.h"

#include "foundation/PropertyBinding.h"
#include "gui/cPicturesForm.h"
#include "scene/ObjectTreeUtils.h"

cSlideShowForm::cSlideShowForm(const std::string& name, cGameObject* parent) : cThumbnailGallery(name, parent) {
  m_viewer = new cPicturesForm("slide_show", this, true);
  PlaceInFront(m_viewer);
  AddEventHandler(GetProperties().GetBindings(), "pictures", this, nullptr, &cSlideShowForm::SetPictures);
}

void cSlideShowForm::SetPictures(const std::string& name) {
  BuildThumbnails(name);
  SetStringPropertyFromString(m_viewer, "pictures", name + "_big");
}

// Hover is updated on each call, but a click counts only while the viewer is idle or finished. The
// picture is chosen before Show, because Show jumps to the viewer's current one.
bool cSlideShowForm::OnInput() {
  cGameObject* clicked = UpdateHoverAndFindPressed();
  const int state = m_viewer->GetState();
  if (clicked && (state == gfsIdle || state == gfsFinished)) {
    const int index = m_viewer->FindPicture(clicked->GetName());
    if (index >= 0) m_viewer->ShowPicture(index, false);
    m_viewer->Show();
  }
  return false;
}

// Only the thumbnail index is checked here; the viewer ignores an invalid index itself.
void cSlideShowForm::SetPictureTexture(int index, cResource* texture) {
  cGameObject* thumbnails = GetThumbnails();
  if (thumbnails && index >= 0 && index < static_cast<int>(thumbnails->GetChildren().size()))
    SetFirstStageTexture(thumbnails->GetChildren()[size_t(index)], texture);
  m_viewer->SetPictureTexture(index, texture);
}

