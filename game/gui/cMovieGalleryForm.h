#pragma once
// A page of movie thumbnails ("pictures" names them: "<pictures>_small"); a
// click plays the movie named like the thumbnail in the gallery's own movie
// form "movie_form", which closes itself when the movie ends.

#include <string>

#include "gui/cThumbnailGallery.h"

class cMoviePlayerForm;

class cMovieGalleryForm : public cThumbnailGallery {
 public:
  cMovieGalleryForm(const std::string& name, cGameObject* parent);

  bool OnInput() override;

  void SetPictures(const std::string& name);
  cMoviePlayerForm* GetMovieForm() const { return m_movieForm; }

 private:
  cMoviePlayerForm* m_movieForm = nullptr;
};
