/*
 * Looks up forms by name and shows, hides or queries them, holding plain pointers that it does not
 * own. Listed forms sit in m_forms and the movie form has its own pointer, so FindForm joins the
 * two for the calls that take a name. Loops over m_forms alone do not reach the movie form.
 */
#include "shell/cSimpleFormList.h"

#include <algorithm>

#include "gui/cMoviePlayerForm.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/GameMainForm.h"
#include "shell/cSimpleForm.h"

namespace {

// Accepts null, so the result of a lookup or a cast can be passed straight in.
bool IsSimpleFormShowing(const cGameForm* form) { return form && form->IsShowing(); }

}  // namespace

void cSimpleFormList::AddForm(const std::string& name) {
  if (FindListed(name)) return;
  auto* form = new cSimpleForm(name, GetGameMainLocation());
  // Listed before its scene is loaded, so a lookup made during the load already finds it.
  m_forms.push_back(form);
  if (cSceneResource* scene = cSceneResource::Find(name)) {
    if (const cSceneNode* root = scene->GetRootNode()) form->Load(*root);
    cResourceManager::ReleaseResource(scene);
  }
}

bool cSimpleFormList::AddBuiltForm(cGameForm* form) {
  if (!form || FindListed(form->GetName())) return false;
  m_forms.push_back(form);
  // The list lives with the game screen, which may go first: it is looked up.
  form->SetEventHandler("on_delete", SharedPtr<cObjectHandler>(MakeObjectHandler([form](cGameObject*) {
                          // Erases by pointer value, which does nothing when Clear has already
                          // dropped the form.
                          if (cSimpleFormList* forms = GetGameMainSimpleForms()) std::erase(forms->m_forms, form);
                        })));
  return true;
}

cGameForm* cSimpleFormList::FindListed(const std::string& name) const {
  for (cGameObject* object : m_forms)
    if (object->GetName() == name) return dynamic_cast<cGameForm*>(object);
  return nullptr;
}

cGameForm* cSimpleFormList::FindForm(const std::string& name) const {
  // The movie's name is tested first, so a listed form of the same name would not be found here.
  return name == kMovieFormName ? m_movieForm : FindListed(name);
}

cGameForm* cSimpleFormList::ShowForm(const std::string& name) {
  cGameForm* form = FindForm(name);
  // A form that is still disappearing passes this test and is shown again.
  if (!form || form->GetState() == gfsAppear || form->GetState() == gfsWorking) return form;
  if (cLocationForm* location = GetGameMainLocation()) location->GetLogic().ClearPendingPress();
  form->Show();
  return form;
}

void cSimpleFormList::HideForm(const std::string& name) {
  cGameForm* form = FindForm(name);
  if (form && form->GetState() != gfsDisappear && form->IsVisible()) form->Hide();
}

bool cSimpleFormList::IsFormActive(const std::string& name) const { return IsSimpleFormShowing(FindForm(name)); }

bool cSimpleFormList::IsFormOpen(const std::string& name) const {
  cGameForm* form = FindForm(name);
  if (!form) return false;
  // Narrower than IsFormActive: a simple form without a close button is never modal, so once it is
  // working it counts as active but not as open.
  if (form->GetState() == gfsAppear) return true;
  cSceneManager* scene = cSceneManager::Existing();
  return scene && scene->IsModal(form);
}

bool cSimpleFormList::IsAnyFormActive() const {
  if (IsSimpleFormShowing(m_movieForm)) return true;
  return std::any_of(m_forms.begin(), m_forms.end(),
                     [](cGameObject* object) { return IsSimpleFormShowing(dynamic_cast<cGameForm*>(object)); });
}

void cSimpleFormList::FinishClosing() {
  for (cGameObject* object : m_forms) {
    auto* form = dynamic_cast<cGameForm*>(object);
    // Jumps straight to the final state instead of waiting for the form's updates to get there.
    // The movie form is left alone.
    if (form && form->GetState() == gfsDisappear) form->SelectState(gfsFinished);
  }
}

cMoviePlayerForm* cSimpleFormList::GetMovieForm(bool create) {
  if (m_movieForm || !create) return m_movieForm;
  m_movieForm = new cMoviePlayerForm(kMovieFormName, GetGameMainForm());
  m_movieForm->GetTransform().m_local.SetTranslation(0.0f, 0.0f, kMovieFormDepth);
  // The local matrix was changed directly, so the world matrix has to be marked as out of date by
  // hand.
  m_movieForm->GetTransform().m_worldDirty = true;
  return m_movieForm;
}

void cSimpleFormList::Clear() {
  m_forms.clear();
  // The next GetMovieForm with create set builds a new one.
  m_movieForm = nullptr;
}
