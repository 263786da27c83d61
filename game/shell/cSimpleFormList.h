#pragma once
// The game screen's simple forms by name (exact match) and its movie form.
// The forms belong to the scene tree (under the location form or the game
// screen); the list only points at them and is emptied whenever the current
// location has been destroyed.

#include <string>
#include <vector>

#include "gui/cMoviePlayerForm.h"

class cGameForm;
class cGameObject;
class cSimpleForm;

class cSimpleFormList {
 public:
  static constexpr const char* kMovieFormName = "movie_form";
  // The movie covers the game panel (-1500) and its skip button shows over
  // the panel's buttons; the in-game menu (-1600) would still come in front.
  static constexpr float kMovieFormDepth = -1550.0f;

  // Once per name: built under the current location form and loaded from
  // the scene of that name (none: an empty form).
  void AddForm(const std::string& name);
  // Lists a form built elsewhere unless one of its name is listed already
  // (false: the caller keeps it); a listed form is forgotten once deleted.
  bool AddBuiltForm(cGameForm* form);
  // "movie_form" gives the movie form, which may be null.
  cGameForm* FindForm(const std::string& name) const;
  // Unless it is appearing or working: the location forgets this frame's
  // press and the form is shown. Null for an unknown name.
  cGameForm* ShowForm(const std::string& name);
  // Only a visible form that is not disappearing.
  void HideForm(const std::string& name);
  // Appearing, working or disappearing.
  bool IsFormActive(const std::string& name) const;
  // Appearing, or on the modal stack.
  bool IsFormOpen(const std::string& name) const;
  bool IsAnyFormActive() const;
  // Disappearing forms finish at once.
  void FinishClosing();
  // Built under the game screen on the first call with create.
  cMoviePlayerForm* GetMovieForm(bool create);
  // Forgets every form and the movie form; deletes nothing.
  void Clear();

  std::vector<cGameObject*>& GetForms() { return m_forms; }

 private:
  cGameForm* FindListed(const std::string& name) const;

  std::vector<cGameObject*> m_forms;
  cMoviePlayerForm* m_movieForm = nullptr;
};
