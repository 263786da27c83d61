#pragma once
// A page of picture thumbnails ("pictures" names them: "<pictures>_small")
// with its own modal picture viewer "slide_show" over the pictures of
// "<pictures>_big"; a click on a thumbnail opens the viewer on the picture of
// the same name (else on the one it showed last).

#include <string>

#include "gui/cThumbnailGallery.h"

class cPicturesForm;
class cResource;

class cSlideShowForm : public cThumbnailGallery {
 public:
  cSlideShowForm(const std::string& name, cGameObject* parent);

  bool OnInput() override;

  void SetPictures(const std::string& name);
  // Thumbnail index and viewer picture index both show the texture.
  void SetPictureTexture(int index, cResource* texture);
  cPicturesForm* GetViewer() const { return m_viewer; }

 private:
  cPicturesForm* m_viewer = nullptr;
};

