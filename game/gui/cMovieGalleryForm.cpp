/*
 * Plays the movie whose thumbnail was clicked, in a player form that the gallery creates as its
 * child and keeps in front.
 */
#include "gui/cMovieGalleryForm.h"

#include "foundation/PropertyBinding.h"
#include "gui/cMoviePlayerForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"

cMovieGalleryForm::cMovieGalleryForm(const std::string& name, cGameObject* parent) : cThumbnailGallery(name, parent) {
  m_movieForm = new cMoviePlayerForm("movie_form", this);
  PlaceInFront(m_movieForm);
  AddEventHandler(GetProperties().GetBindings(), "pictures", this, nullptr, &cMovieGalleryForm::SetPictures);
}

void cMovieGalleryForm::SetPictures(const std::string& name) { BuildThumbnails(name); }

bool cMovieGalleryForm::OnInput() {
  cGameObject* clicked = UpdateHoverAndFindPressed();
  if (!clicked) return false;
  // Setting the property starts the play clip, which must run before the close request below, or
  // the player's next update would hide it at once.
  SetStringPropertyFromString(m_movieForm, "movie", clicked->GetName());
  m_movieForm->Show();
  GetSceneManager()->SetModal(m_movieForm, true);
  m_movieForm->SetSkipped();
  SetAnimationToEnd(m_movieForm, cMoviePlayerForm::kShowSkipClip);
  return false;
}
